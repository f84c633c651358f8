/*
 * Simulates a fluid in textures and lays its dye over the picture. Script fields are read into a
 * State and compared with the copy from the last frame; differences are sent to the materials, and
 * a changed grid also remakes targets and restarts the fluid. FrameStep then runs the passes, with
 * velocity, pressure and dye each held in a read and write pair that swaps after a write, so a
 * pass samples the newest field without sampling its own target. Resizeview just recomputes sizes
 * and asks for a restart; the next Process does the rest.
 */
#include "posteffect/registered_effects.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/fluid/fluid_grid.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {
namespace {

using fluid::Encoding;

constexpr int kQueue = 100;
// Each iteration is a whole pass followed by a swap, so this number is a direct cost per frame.
constexpr int kPressureIterations = 20;
// A fixed step, sent to the swirl and advection materials whatever the real time between frames.
constexpr float kTimeStep = 0.01f;
constexpr float kSimBase = 32.0f, kVisBase = 128.0f;
constexpr const char* kFolder = "comm:documents/shaders/posteffect/fluid/";
// Indexed by the Material enum: the name at i is loaded into passes_[i], so both lists must keep
// the same order.
constexpr std::array<const char*, 13> kMaterialNames = {
    "motion_vector_step", "ext_force_step",      "dye_color_step", "curl_step",           "vorticity_step",
    "divergence_step",    "clear_pressure_step", "pressure_step",  "pressure_force_step", "advection_step",
    "copy_step",          "blend_step",          "display_step"};

// The published fields, in the order they are registered.
constexpr std::array<const char*, 24> kPublished = {"simulation_quality",
                                                    "visual_quality",
                                                    "display_dissipation",
                                                    "velocity_dissipation",
                                                    "pressure",
                                                    "curl",
                                                    "display_mask",
                                                    "use_display_mask",
                                                    "invert_display_mask",
                                                    "fluid_init_mask",
                                                    "use_fluid_init_mask",
                                                    "invert_fluid_init_mask",
                                                    "blend_mode",
                                                    "color_mode",
                                                    "fluid_init_color",
                                                    "fluid_phase2_color",
                                                    "fluid_phase3_color",
                                                    "use_multi_phase_color",
                                                    "fluid_init_difficulty",
                                                    "mv_force_scale",
                                                    "float_max",
                                                    "wind_dir",
                                                    "wind_strength",
                                                    "display_background"};

value::Value Number(float v) {
  return value::Value(maths::vector1{v});
}

// Zero, negative numbers and NaN all count as off.
bool On(float flag) {
  return flag > 0.0f;
}

std::string Backup(std::string_view name) {
  return std::string(name) + "_bak";
}

// "fluid" (queue 100, field `Queue`): a two-dimensional fluid on the GPU, stirred by the motion
// measured in the camera picture and coloured by dye that the motion starts, laid over the picture.
// The simulation runs on a grid of short side 2^ceil(simulation_quality) x 32 texels, the dye on one
// of 2^ceil(visual_quality) x 128 (fluid_grid.h); ten half-float targets (RGBA16F, falling back as
// the device allows), thirteen materials (docs/formats.md, "Fluid").
//
// Each frame: the parameter update (the fields that changed since the last backup go to their
// materials; a changed grid remakes its targets and restarts the simulation), the backup, then 33
// passes: motion (or, on the first frame after a restart, four clears instead), force, dye, curl,
// swirl, divergence, pressure start, 20 pressure iterations, pressure force, velocity and dye
// advection, the previous frame kept, blend, display into Output.
//
// The previous frame is kept in a target of its own (ST_SWAP_UNIQUE): in a shared scratch target
// another effect of the same size could overwrite it before the next frame reads it.
class Fluid final : public Effect {
 public:
  explicit Fluid(const EffectServices& services) : Effect(services) {}

  // The order of the steps matters: defaults must exist before ReadState reads the fields, the
  // qualities must be read before the grids are computed, and the grids must be known before
  // targets and materials use them.
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    SetDefaults();
    Reset();
    empty_mask_ = std::make_shared<tamrixcore::TextureEntity>();
    current_ = ReadState();
    encoding_ = Encoding::Of(current_.float_max);
    UpdateResolutions(size);
    // ReadState ran before the grids were computed, so its copies of the resolutions are out of
    // date. With them renewed here and then backed up, the first Process sees no grid change and
    // does not remake the targets.
    current_.simulation_resolution = simulation_resolution_;
    current_.visual_resolution = visual_resolution_;
    BackupStates();
    CreateSimResFBOs(host);
    CreateVisResFBOs(host);
    CreateMaterials(host);
    for (const char* field : kPublished) host.RegisterScriptParameter(field);
    return kQueue;
  }

  // Leaves the targets alone. UpdateRenderParameters finds the new resolutions different from
  // backup_ and remakes them; if the grids come out the same, Reset still makes the next frame
  // start from cleared fields.
  void Resizeview(maths::vector2 size) override {
    UpdateResolutions(size);
    Reset();
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) {
      // A material that did not load (its path is logged) draws no fluid: the scene passes through.
      if (passes_[kCopy].material && BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 0, 1})) {
        Texture(kCopy, "CUR_FRAME", scene);
        context.Draw(passes_[kCopy].quad, passes_[kCopy].material);
        context.EndRenderPass();
      }
      return;
    }
    // The backup must follow the comparison, or changes would go unseen, and the drawing must
    // follow both, since it may need targets that were just remade.
    UpdateRenderParameters(Host());
    BackupStates();
    FrameStep(context, original, scene, output);
  }

  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = false, .reads_output = false};
  }

 private:
  enum Material {
    kMotion,
    kForce,
    kDye,
    kCurl,
    kVorticity,
    kDivergence,
    kClearPressure,
    kPressure,
    kPressureForce,
    kAdvection,
    kCopy,
    kBlend,
    kDisplay,
    // Counts the materials: it sizes passes_ and ends the loading loop, so it must stay last.
    kMaterials
  };
  // The fields the parameter update compares with their backups.
  struct State {
    float pressure = 0.8f, curl = 80.0f;
    float use_display_mask = 0, invert_display_mask = 0, use_fluid_init_mask = 0, invert_fluid_init_mask = 0;
    float simulation_quality = 2, visual_quality = 2;
    // Derived from the view and the qualities, and kept in the State so that a resize shows up in
    // the same comparison as a field change.
    maths::vector2 simulation_resolution{0, 0}, visual_resolution{0, 0};
    float blend_mode = 1, color_mode = 0;
    maths::vector3 fluid_init_color{255, 100, 0}, fluid_phase2_color{255, 0, 0}, fluid_phase3_color{0, 0, 0};
    float fluid_init_difficulty = 0.6f, mv_force_scale = 100, float_max = 255;
    maths::vector2 wind_dir{0, 0};
    float wind_strength = 0;
    bool operator==(const State&) const = default;
  };
  // Two targets for a field that is both input and output of a pass. Swap exchanges the handles,
  // so no texels are copied.
  struct Pair {
    gpu::RenderTargetHandle read, write;
    void Swap() { std::swap(read, write); }
  };

  // Apart from the four constants at the end, this fills a field only while it is nil, so values
  // set before Initialize survive.
  void SetDefaults() {
    const State defaults;
    const auto number = [&](std::string_view name, float value) {
      if (Field(name).isNil()) SetField(name, Number(value));
    };
    const auto vector3 = [&](std::string_view name, maths::vector3 value) {
      if (Field(name).isNil()) SetField(name, value::Value(value));
    };
    number("simulation_quality", defaults.simulation_quality);
    number("visual_quality", defaults.visual_quality);
    number("display_dissipation", display_dissipation_);
    number("velocity_dissipation", velocity_dissipation_);
    number("pressure", defaults.pressure);
    number("curl", defaults.curl);
    for (const char* mask : {"display_mask", "fluid_init_mask"})
      if (Field(mask).isNil()) SetField(mask, value::Value(std::make_shared<tamrixcore::TextureEntity>()));
    for (const char* flag :
         {"use_display_mask", "invert_display_mask", "use_fluid_init_mask", "invert_fluid_init_mask"})
      number(flag, 0.0f);
    number("blend_mode", defaults.blend_mode);
    number("color_mode", defaults.color_mode);
    vector3("fluid_init_color", defaults.fluid_init_color);
    vector3("fluid_phase2_color", defaults.fluid_phase2_color);
    vector3("fluid_phase3_color", defaults.fluid_phase3_color);
    number("use_multi_phase_color", use_multi_phase_color_);
    number("fluid_init_difficulty", defaults.fluid_init_difficulty);
    number("mv_force_scale", defaults.mv_force_scale);
    number("float_max", defaults.float_max);
    if (Field("wind_dir").isNil()) SetField("wind_dir", value::Value(defaults.wind_dir));
    number("wind_strength", defaults.wind_strength);
    number("display_background", display_background_);
    // These four are written without the nil test and the code works from the constants, so
    // storing another value in the fields changes nothing in the simulation.
    SetField("pressure_iter_num", value::Int(kPressureIterations));
    SetField("time_step", Number(kTimeStep));
    SetField("sim_resolution_base", Number(kSimBase));
    SetField("vis_resolution_base", Number(kVisBase));
  }

  // Starts from current_ and hands the present value to the read of each field. The dissipations,
  // use_multi_phase_color and display_background go straight into members instead, because
  // FrameStep uses them anew in each frame and no change has to be detected.
  State ReadState() {
    EffectHost& host = Host();
    State s = current_;
    s.pressure = fields_.Scalar(host, "pressure", s.pressure);
    s.curl = fields_.Scalar(host, "curl", s.curl);
    s.use_display_mask = fields_.Scalar(host, "use_display_mask", s.use_display_mask);
    s.invert_display_mask = fields_.Scalar(host, "invert_display_mask", s.invert_display_mask);
    s.use_fluid_init_mask = fields_.Scalar(host, "use_fluid_init_mask", s.use_fluid_init_mask);
    s.invert_fluid_init_mask = fields_.Scalar(host, "invert_fluid_init_mask", s.invert_fluid_init_mask);
    s.simulation_quality = fields_.Scalar(host, "simulation_quality", s.simulation_quality);
    s.visual_quality = fields_.Scalar(host, "visual_quality", s.visual_quality);
    s.blend_mode = fields_.Scalar(host, "blend_mode", s.blend_mode);
    s.color_mode = fields_.Scalar(host, "color_mode", s.color_mode);
    s.fluid_init_color = fields_.Vector3(host, "fluid_init_color", s.fluid_init_color);
    s.fluid_phase2_color = fields_.Vector3(host, "fluid_phase2_color", s.fluid_phase2_color);
    s.fluid_phase3_color = fields_.Vector3(host, "fluid_phase3_color", s.fluid_phase3_color);
    s.fluid_init_difficulty = fields_.Scalar(host, "fluid_init_difficulty", s.fluid_init_difficulty);
    s.mv_force_scale = fields_.Scalar(host, "mv_force_scale", s.mv_force_scale);
    s.float_max = fields_.Scalar(host, "float_max", s.float_max);
    s.wind_dir = fields_.Vector2(host, "wind_dir", s.wind_dir);
    s.wind_strength = fields_.Scalar(host, "wind_strength", s.wind_strength);
    display_dissipation_ = fields_.Scalar(host, "display_dissipation", display_dissipation_);
    velocity_dissipation_ = fields_.Scalar(host, "velocity_dissipation", velocity_dissipation_);
    use_multi_phase_color_ = fields_.Scalar(host, "use_multi_phase_color", use_multi_phase_color_);
    display_background_ = fields_.Scalar(host, "display_background", display_background_);
    // These are results and not inputs: a script that writes simulation_resolution has no
    // influence on the grid.
    s.simulation_resolution = simulation_resolution_;
    s.visual_resolution = visual_resolution_;
    return s;
  }

  void UpdateSimResolution(maths::vector2 size) {
    // With the default quality 2 the short side is 4 x 32 = 128 texels, and the texel size along
    // it 1/128 = 0.0078125. The quality is taken from current_, so a new one must already be
    // stored there.
    simulation_resolution_ = fluid::GridOf(size, fluid::ShortSide(current_.simulation_quality, kSimBase));
    sim_texel_size_ = {1.0f / simulation_resolution_.x, 1.0f / simulation_resolution_.y};
    SetField("simulation_resolution", value::Value(simulation_resolution_));
    SetField("sim_texel_size", value::Value(sim_texel_size_));
  }

  void UpdateVisResolution(maths::vector2 size) {
    visual_resolution_ = fluid::GridOf(size, fluid::ShortSide(current_.visual_quality, kVisBase));
    vis_texel_size_ = {1.0f / visual_resolution_.x, 1.0f / visual_resolution_.y};
    SetField("visual_resolution", value::Value(visual_resolution_));
    SetField("vis_texel_size", value::Value(vis_texel_size_));
  }

  void UpdateResolutions(maths::vector2 size) {
    frame_resolution_ = size;
    SetField("frame_resolution", value::Value(size));
    UpdateSimResolution(size);
    UpdateVisResolution(size);
  }

  gpu::RenderTargetHandle MakeTarget(EffectHost& host, tamrixcore::SwapTag tag, maths::vector2 grid) {
    const gpu::RenderTargetHandle target = host.CreateRenderTarget(
        tag, tamrixcore::TextureRenderMetadata(tag, grid, tamrixcore::PF_R16G16B16A16F));
    // The grid follows the qualities, not the view: the parameter update remakes it.
    if (target) host.SetResizeviewFlag(target, false);
    return target;
  }

  void CreateSimResFBOs(EffectHost& host) {
    // The exchange empties each handle as its target is discarded, so no member keeps a dropped
    // target if making the new one fails. On the first call the handles are empty and nothing is
    // discarded.
    for (gpu::RenderTargetHandle* old : {&velocity_.read, &velocity_.write, &pressure_.read, &pressure_.write,
                                         &curl_, &divergence_, &last_frame_, &motion_vec_})
      if (*old) host.DiscardRenderTarget(std::exchange(*old, {}));
    const maths::vector2 grid = simulation_resolution_;
    velocity_.read = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    velocity_.write = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    pressure_.read = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    pressure_.write = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    curl_ = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    // The divergence is written and used up within one frame, so a tag that may be shared is
    // enough; velocity and pressure must last until the next frame.
    divergence_ = MakeTarget(host, tamrixcore::ST_SWAP_A, grid);
    // Has the size of the simulation grid, so a remake loses the kept picture; the Reset that goes
    // with it skips the motion pass that would read it.
    last_frame_ = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
    motion_vec_ = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, grid);
  }

  // The dye has its own grid, so a new visual quality leaves the velocity and pressure targets in
  // place, though the restart clears what they hold.
  void CreateVisResFBOs(EffectHost& host) {
    for (gpu::RenderTargetHandle* old : {&color_.read, &color_.write})
      if (*old) host.DiscardRenderTarget(std::exchange(*old, {}));
    color_.read = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, visual_resolution_);
    color_.write = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE, visual_resolution_);
  }

  // Writers of one material's uniform by name: a number as vector1, a vector, a colour over 255, the
  // colour attachment of a target, a texture entity.
  void Scalar(Material material, std::string_view name, float value) {
    // The test lets CreateMaterials go on writing to the others when one material has failed to
    // load.
    if (passes_[material].material) Host().SetParameter(passes_[material].material, name, Number(value));
  }

  void Vector(Material material, std::string_view name, maths::vector2 value) {
    if (passes_[material].material)
      Host().SetParameter(passes_[material].material, name, value::Value(value));
  }

  void Colour(Material material, std::string_view name, maths::vector3 rgb255) {
    // The default {255, 100, 0} reaches the shader as about {1, 0.392, 0}.
    if (passes_[material].material)
      Host().SetParameter(passes_[material].material, name, value::Value(rgb255 / 255.0f));
  }

  void Texture(Material material, std::string_view name, gpu::RenderTargetHandle colourOf) {
    if (!passes_[material].material) return;
    // The attachment is looked up from the handle at each call, so a uniform follows a swapped or
    // remade target only once this has been called again.
    const int slot = Host().NewParameterSlot(tamrixcore::UNIFORM, name);
    Host().SetParameter(passes_[material].material, slot,
                        gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
  }

  void Mask(Material material, std::string_view name, const tamrixcore::TexturePtr& mask) {
    if (passes_[material].material) Host().SetParameter(passes_[material].material, name, value::Value(mask));
  }

  // These materials must all get the same range, since they hand encoded values to one another
  // through textures.
  void SendRange(EffectHost&) {
    for (Material material :
         {kForce, kCurl, kVorticity, kDivergence, kClearPressure, kPressure, kPressureForce}) {
      Scalar(material, "FLOAT_MIN", encoding_.floatMin);
      Scalar(material, "FLOAT_MAX", encoding_.floatMax);
    }
    // Advection has its own names for the velocity range, because the field it carries comes with
    // a second range, SRC_FLOAT_MIN to SRC_FLOAT_MAX, which differs for the dye.
    Scalar(kAdvection, "VEL_FLOAT_MIN", encoding_.floatMin);
    Scalar(kAdvection, "VEL_FLOAT_MAX", encoding_.floatMax);
  }

  // Needed whenever the simulation grid is remade. Advection is not in the list: it serves both
  // grids and gets its texel size at each call.
  void SendSimTexelSize(EffectHost&) {
    for (Material material : {kCurl, kVorticity, kDivergence, kPressure, kPressureForce, kMotion})
      Vector(material, "TEXEL_SIZE", sim_texel_size_);
  }

  void CreateMaterials(EffectHost& host) {
    ready_ = true;
    for (std::size_t i = 0; i < kMaterials; ++i) {
      // Make stands before the && so that it runs even after an earlier failure. The reverse order
      // would stop loading at the first one, and the pass-through in Process needs the copy
      // material, which comes after ten others.
      ready_ = passes_[i].Make(host, std::string(kFolder) + kMaterialNames[i] + ".material") && ready_;
    }
    // Sends the start values in full, because the parameter update sends only differences from the
    // backup already taken. DYE_DIFFICULTY is left out here, as FrameStep sends it with each dye
    // pass.
    const State& s = current_;
    Vector(kMotion, "TEXEL_SIZE", sim_texel_size_);
    Scalar(kForce, "MV_FORCE_SCALE", s.mv_force_scale);
    Vector(kForce, "WIND_FIELD", fluid::WindOf(s.wind_dir, s.wind_strength));
    Scalar(kDye, "COLOR_MODE", s.color_mode);
    Colour(kDye, "FLUID_COLOR", s.fluid_init_color);
    Scalar(kDye, "MASK_VALID", s.use_fluid_init_mask);
    Scalar(kDye, "INVERT_MASK", s.invert_fluid_init_mask);
    for (Material material : {kCurl, kVorticity, kDivergence, kPressure, kPressureForce})
      Vector(material, "TEXEL_SIZE", sim_texel_size_);
    Scalar(kVorticity, "CURL_CONFIG", s.curl);
    Scalar(kVorticity, "TIME_STEP", kTimeStep);
    Scalar(kClearPressure, "PRESSURE_CONFIG", s.pressure);
    Scalar(kAdvection, "TIME_STEP", kTimeStep);
    Colour(kAdvection, "SRC_PHASE_1", s.fluid_init_color);
    Colour(kAdvection, "SRC_PHASE_2", s.fluid_phase2_color);
    Colour(kAdvection, "SRC_PHASE_3", s.fluid_phase3_color);
    Scalar(kBlend, "BLEND_MODE", s.blend_mode);
    Scalar(kDisplay, "MASK_VALID", s.use_display_mask);
    Scalar(kDisplay, "INVERT_MASK", s.invert_display_mask);
    SendRange(host);
  }

  void BackupStates() {
    // The next update compares against backup_; the _bak fields only publish it, so writing to
    // them from a script does not affect the comparison.
    backup_ = current_;
    const State& s = backup_;
    const std::pair<const char*, value::Value> copies[] = {
        {"pressure", Number(s.pressure)},
        {"curl", Number(s.curl)},
        {"use_display_mask", Number(s.use_display_mask)},
        {"invert_display_mask", Number(s.invert_display_mask)},
        {"use_fluid_init_mask", Number(s.use_fluid_init_mask)},
        {"invert_fluid_init_mask", Number(s.invert_fluid_init_mask)},
        {"simulation_quality", Number(s.simulation_quality)},
        {"visual_quality", Number(s.visual_quality)},
        {"simulation_resolution", value::Value(s.simulation_resolution)},
        {"visual_resolution", value::Value(s.visual_resolution)},
        {"blend_mode", Number(s.blend_mode)},
        {"color_mode", Number(s.color_mode)},
        {"fluid_init_color", value::Value(s.fluid_init_color)},
        {"fluid_phase2_color", value::Value(s.fluid_phase2_color)},
        {"fluid_phase3_color", value::Value(s.fluid_phase3_color)},
        {"fluid_init_difficulty", Number(s.fluid_init_difficulty)},
        {"mv_force_scale", Number(s.mv_force_scale)},
        {"float_max", Number(s.float_max)},
        {"wind_dir", value::Value(s.wind_dir)},
        {"wind_strength", Number(s.wind_strength)}};
    for (const auto& [name, value] : copies) SetField(Backup(name), value);
  }

  // Restarts the simulation at the next frame drawn, when FrameStep sees first_frame_ and clears
  // the fields. The published field is a copy that FrameStep writes but does not read.
  void Reset() {
    first_frame_ = true;
    SetField("first_frame", value::Int(1));
  }

  void UpdateRenderParameters(EffectHost& host) {
    // Holds the values of the last update. Resizeview changes the member resolutions but not this
    // copy, which is how a resize is noticed below.
    const State was = backup_;
    current_ = ReadState();
    State& s = current_;
    // Going from quality 1.5 to 2 recomputes the grid, but both round up to 4 x 32 = 128, so the
    // resolution test below finds no change and the fluid runs on.
    if (s.simulation_quality != was.simulation_quality) UpdateSimResolution(frame_resolution_);
    if (s.visual_quality != was.visual_quality) UpdateVisResolution(frame_resolution_);
    s.simulation_resolution = simulation_resolution_;
    s.visual_resolution = visual_resolution_;
    // A grid recomputed to the size it had is no change: nothing is remade for it.
    if (s.simulation_resolution != was.simulation_resolution) {
      CreateSimResFBOs(host);
      Reset();
      SendSimTexelSize(host);
    }
    if (s.visual_resolution != was.visual_resolution) {
      // No texel size is sent here, since Advect sends vis_texel_size_ with each dye pass.
      CreateVisResFBOs(host);
      Reset();
    }
    if (s.pressure != was.pressure) Scalar(kClearPressure, "PRESSURE_CONFIG", s.pressure);
    if (s.curl != was.curl) Scalar(kVorticity, "CURL_CONFIG", s.curl);
    if (s.use_display_mask != was.use_display_mask) Scalar(kDisplay, "MASK_VALID", s.use_display_mask);
    if (s.invert_display_mask != was.invert_display_mask)
      Scalar(kDisplay, "INVERT_MASK", s.invert_display_mask);
    if (s.use_fluid_init_mask != was.use_fluid_init_mask) Scalar(kDye, "MASK_VALID", s.use_fluid_init_mask);
    if (s.invert_fluid_init_mask != was.invert_fluid_init_mask)
      Scalar(kDye, "INVERT_MASK", s.invert_fluid_init_mask);
    if (s.blend_mode != was.blend_mode) Scalar(kBlend, "BLEND_MODE", s.blend_mode);
    if (s.color_mode != was.color_mode) Scalar(kDye, "COLOR_MODE", s.color_mode);
    // One field feeds two materials, the colour of new dye and the first phase colour in
    // advection, and the two must stay equal.
    if (s.fluid_init_color != was.fluid_init_color) {
      Colour(kDye, "FLUID_COLOR", s.fluid_init_color);
      Colour(kAdvection, "SRC_PHASE_1", s.fluid_init_color);
    }
    if (s.fluid_phase2_color != was.fluid_phase2_color)
      Colour(kAdvection, "SRC_PHASE_2", s.fluid_phase2_color);
    if (s.fluid_phase3_color != was.fluid_phase3_color)
      Colour(kAdvection, "SRC_PHASE_3", s.fluid_phase3_color);
    if (s.fluid_init_difficulty != was.fluid_init_difficulty)
      Scalar(kDye, "DYE_DIFFICULTY", s.fluid_init_difficulty);
    if (s.mv_force_scale != was.mv_force_scale) Scalar(kForce, "MV_FORCE_SCALE", s.mv_force_scale);
    // Direction and strength share one uniform, so a change of either sends the combined vector.
    if (s.wind_dir != was.wind_dir || s.wind_strength != was.wind_strength)
      Vector(kForce, "WIND_FIELD", fluid::WindOf(s.wind_dir, s.wind_strength));
    if (s.float_max != was.float_max) {
      encoding_ = Encoding::Of(s.float_max);
      SendRange(host);
    }
  }

  tamrixcore::TexturePtr MaskOf(TextureField& field, std::string_view name) {
    // A mask field that holds no texture is no mask: the empty texture stands in.
    tamrixcore::TexturePtr mask = field.Read(Host(), Field(name));
    return mask ? mask : empty_mask_;
  }

  // A pass into `target`: begun with `clear`, the values set, the material drawn, ended.
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material, SetValues set,
            const maths::vector4& clear = {0, 0, 0, 0}) {
    // When the pass cannot begin, nothing is set or drawn and EndRenderPass is not called, so
    // begin and end stay paired.
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR, clear)) return;
    set();
    context.Draw(passes_[material].quad, passes_[material].material);
    context.EndRenderPass();
  }

  // A pass into `field`'s write side, which then becomes its read side.
  template <class SetValues>
  void Step(gpu::RenderContext& context, Pair& field, Material material, SetValues set) {
    // The setter runs inside Pass, before the swap, so field.read in it is still the old content
    // while the other side is drawn. After the swap, field.read is the result.
    Pass(context, field.write, material, set);
    field.Swap();
  }

  // The velocity carries `field` (its grid's texel size, fading by `dissipation`, its values encoded
  // from `floatMin` to `floatMax`); SRC_MULTI_PHASE is written only when given.
  void Advect(gpu::RenderContext& context, Pair& field, maths::vector2 texel, float dissipation,
              float floatMin, float floatMax, std::optional<float> multiPhase) {
    // The velocity may carry itself: VELOCITY and ADVECT_SOURCE are then the same texture, while
    // the result goes to the write side.
    Step(context, field, kAdvection, [&] {
      Vector(kAdvection, "TEXEL_SIZE", texel);
      Scalar(kAdvection, "DISSIPATION", dissipation);
      Texture(kAdvection, "VELOCITY", velocity_.read);
      Texture(kAdvection, "ADVECT_SOURCE", field.read);
      Scalar(kAdvection, "SRC_FLOAT_MIN", floatMin);
      Scalar(kAdvection, "SRC_FLOAT_MAX", floatMax);
      if (multiPhase) Scalar(kAdvection, "SRC_MULTI_PHASE", *multiPhase);
    });
  }

  void Clear(gpu::RenderContext& context, gpu::RenderTargetHandle target, const maths::vector4& colour) {
    // Beginning the pass does the clearing, so it can end at once without a draw.
    if (BeginRenderPass(context, target, tamrixcore::CF_COLOR, colour)) context.EndRenderPass();
  }

  void FrameStep(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output) {
    const State& s = current_;
    // Comes from the same encoding whose range the materials get; the cleared velocity and
    // pressure hold this value and not a plain 0.
    const float z = encoding_.normalizedZero;
    // 1: a restart clears the fields; any other frame measures the motion.
    if (first_frame_) {
      // Clearing the read sides is enough, because the first Step on each field clears and redraws
      // the write side. The motion pass is left out since last_frame_ may be a new target with no
      // picture in it yet; the copy near the end of this frame fills it.
      Clear(context, velocity_.read, {z, z, 0, 1});
      Clear(context, pressure_.read, {z, z, 0, 1});
      Clear(context, motion_vec_, {0.5f, 0.5f, 0, 1});
      Clear(context, color_.read, {0, 0, 0, 0});
      first_frame_ = false;
    } else {
      Pass(context, motion_vec_, kMotion, [&] {
        Texture(kMotion, "LAST_FRAME", last_frame_);
        Texture(kMotion, "CUR_FRAME", original);
      });
    }
    SetField("first_frame", value::Int(0));
    // 2: the force of the motion and the wind.
    Step(context, velocity_, kForce, [&] {
      // The motion target is filled by either branch above, so the force and dye passes can read
      // it on a first frame too.
      Texture(kForce, "MOTION_VECTOR", motion_vec_);
      Texture(kForce, "FORCE_TARGET", velocity_.read);
    });
    // 3: new dye.
    Step(context, color_, kDye, [&] {
      Texture(kDye, "MOTION_VECTOR", motion_vec_);
      Texture(kDye, "CUR_FRAME", original);
      Texture(kDye, "CUR_COLOR", color_.read);
      Scalar(kDye, "DYE_DIFFICULTY", s.fluid_init_difficulty);
      if (On(s.use_fluid_init_mask)) Mask(kDye, "DYE_MASK", MaskOf(fluid_init_mask_, "fluid_init_mask"));
    });
    // 4, 5: the curl and the swirl it strengthens.
    Pass(context, curl_, kCurl, [&] { Texture(kCurl, "VELOCITY", velocity_.read); });
    Step(context, velocity_, kVorticity, [&] {
      Texture(kVorticity, "VELOCITY", velocity_.read);
      Texture(kVorticity, "CURL", curl_);
    });
    // 6..9: the divergence, the pressure solve and the pressure's force.
    Pass(context, divergence_, kDivergence, [&] { Texture(kDivergence, "VELOCITY", velocity_.read); });
    // Starts the solve from the pressure the last frame left, passed through this material with
    // PRESSURE_CONFIG, and not from an empty field.
    Step(context, pressure_, kClearPressure, [&] { Texture(kClearPressure, "PRESSURE", pressure_.read); });
    // Stays the same through the solve, so it is bound once outside the loop; PRESSURE moves to
    // the other target with each swap and has to be bound every time.
    Texture(kPressure, "DIVERGENCE", divergence_);
    for (int i = 0; i < kPressureIterations; ++i) {
      Step(context, pressure_, kPressure, [&] { Texture(kPressure, "PRESSURE", pressure_.read); });
    }
    Step(context, velocity_, kPressureForce, [&] {
      Texture(kPressureForce, "PRESSURE", pressure_.read);
      Texture(kPressureForce, "VELOCITY", velocity_.read);
    });
    // 10, 11: the velocity carries itself, then the dye.
    Advect(context, velocity_, sim_texel_size_, velocity_dissipation_, encoding_.floatMin, encoding_.floatMax,
           0.0f);
    // Advecting the velocity has just sent SRC_MULTI_PHASE as 0, so the dye pass sends a value
    // only to turn it on; without one the 0 stays. This relies on the velocity being advected
    // first. Phases apply only when color_mode is exactly 0.
    const bool multiPhase = s.color_mode == 0.0f && On(use_multi_phase_color_);
    Advect(context, color_, vis_texel_size_, display_dissipation_, 0.0f, 1.0f,
           multiPhase ? std::optional<float>(1.0f) : std::nullopt);
    // 12: this frame kept for the next one's motion.
    Pass(context, last_frame_, kCopy, [&] { Texture(kCopy, "CUR_FRAME", original); });
    // 13: the dye blended with the scene becomes the dye field.
    Step(context, color_, kBlend, [&] {
      // The result is swapped into color_.read, so it is what the display shows below and also
      // what the next frame adds new dye to.
      Texture(kBlend, "COLOR", color_.read);
      Texture(kBlend, "CUR_FRAME", scene);
    });
    // 14: the scene (unless switched off) and the dye over it.
    if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 0, 1})) return;
    // With the background off, the dye is drawn over the opaque black of the clear.
    if (On(display_background_)) {
      Texture(kCopy, "CUR_FRAME", scene);
      context.Draw(passes_[kCopy].quad, passes_[kCopy].material);
    }
    if (On(s.use_display_mask)) Mask(kDisplay, "DISPLAY_MASK", MaskOf(display_mask_, "display_mask"));
    Texture(kDisplay, "COLOR", color_.read);
    context.Draw(passes_[kDisplay].quad, passes_[kDisplay].material);
    context.EndRenderPass();
  }

  std::array<QuadPass, kMaterials> passes_{};  // one a material
  Pair velocity_, pressure_, color_;
  gpu::RenderTargetHandle curl_, divergence_, last_frame_, motion_vec_;
  // False until CreateMaterials has loaded the whole list; while it is false, Process does no more
  // than copy the scene.
  bool ready_ = false;
  bool first_frame_ = true;
  State current_, backup_;
  fluid::Encoding encoding_;
  maths::vector2 frame_resolution_{1, 1};
  maths::vector2 simulation_resolution_{1, 1}, visual_resolution_{1, 1};
  maths::vector2 sim_texel_size_{1, 1}, vis_texel_size_{1, 1};
  float display_dissipation_ = 1.0f, velocity_dissipation_ = 0.02f, use_multi_phase_color_ = 0.0f;
  float display_background_ = 1.0f;
  tamrixcore::TexturePtr empty_mask_;
  TextureField display_mask_{TextureLoad::Linear()}, fluid_init_mask_{TextureLoad::Linear()};
  KeptFields fields_;
};

}  // namespace

// The class sits in the unnamed namespace, so this call is how code outside reaches it, by the
// name given here.
void AddFluid(EffectRegistrar& effects) {
  effects.Add<Fluid>("fluid");
}

}  // namespace glimmora::posteffect
