/*
 * Finds bright spots in the scene and draws star-shaped glares over them. Process works on a
 * quarter-size copy: it shrinks and denoises the scene, mixes it with the previous frame's result
 * and thresholds it to a binary map. Detect reads that map back to the CPU, where the detector
 * turns the spots into billboards of six vertices each. The background goes into Output first and
 * the glares are blended onto it in a second pass. Initialize must have built materials, mesh and
 * targets before the first frame; from then on Refresh carries changed script fields into the
 * materials and the detector.
 */
#include "posteffect/glow/glare.h"

#include <string>

#include "platform/corelib/log.h"
#include "platform/gpu_engine/chosen_blend.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 500;
// A 1920 x 1080 view is processed at 480 x 270. The size fields are given in full-view pixels, so
// Configure multiplies them by the same factor.
constexpr float kQuarter = 0.25f;  // downsample_factor1, on each axis
constexpr int kDefaultShape = 3;
constexpr int kTextureShape = 6;
constexpr const char* kLut = "comm:documents/make_up/lut/white.png";
// Indexed by the Material enum, so the order here must match it. The median path stands twice
// because the across and down passes need separate material instances, each with its own `_Step`.
constexpr std::array<const char*, 7> kMaterialPaths = {
    kMedianMaterial.data(),
    kMedianMaterial.data(),
    "comm:documents/material/glare/temporal_filter.material",
    "comm:documents/material/glare/downsample.material",
    "comm:documents/material/glare/gray2binary.material",
    tamrixcore::kImageBlitMaterial,
    "comm:documents/material/glare/glare_blend.material"};
// BlingShape counts from 1, so shape n is entry n - 1; the default 3 gives Bling3.png. Keep the
// order in step with the combo labels in RegisterFields.
constexpr std::array<const char*, 5> kShapes = {
    "eddc:internal_fodder/glare/Bling1.png", "eddc:internal_fodder/glare/Bling2.png",
    "eddc:internal_fodder/glare/Bling3.png", "eddc:internal_fodder/glare/Bling4.png",
    "eddc:internal_fodder/glare/Bling5.png"};
// Uniform names that Initialize registers in one go. Scalar and Vector then address parameters by
// name, while textures go through the slot numbers kept in the slot_ members.
constexpr std::array<const char*, 21> kSlots = {
    "_MainTex",   "_MainSize",         "_Step",     "FRAME_I",   "FRAME_II",   "FRAME_III",    "WEIGHTS",
    "PIXEL_SIZE", "DOWNSAMPLE_FACTOR", "OUT_TYPE",  "THRESHOLD", "_ColorMode", "COLOR_RANGEA", "COLOR_RANGEB",
    "OPACITY",    "_LutMap",           "_BlendSrc", "_BlendDst", "_BlendMode", "MASK_VALID",   "MaskTex"};

value::Value Number(float v) {
  return value::Value(maths::vector1{v});
}

// The shader's colour ranges take three components, so the alpha picked in the colour field has no
// effect.
maths::vector3 Rgb(const maths::vector4& c) {
  return {c.x, c.y, c.z};
}

}  // namespace

const std::array<const char*, 5>& Glare::ShapePaths() {
  return kShapes;
}

// Returns null after logging when the image cannot be created, so callers test the result. The
// synchronous job type is set before CreateResource, whose return value then decides between the
// texture and null.
tamrixcore::TexturePtr Glare::Load(EffectHost& host, std::string_view path) {
  // TU_WRITE, PF_R8G8B8A8, 1, mipmaps, clamped, linear, synchronous.
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_WRITE, tamrixcore::PF_R8G8B8A8, 1, true, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, std::string(path)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) {
    corelib::LogError("post effect " + host.Entity().GetName() + ": the image " + std::string(path) +
                      " cannot be loaded");
    return nullptr;
  }
  return texture;
}

// empty_mask_ must exist by now, since it becomes the default of MaskTex. The two shape textures
// get no default here; Initialize loads them only where their fields are nil.
void Glare::SetDefaults(EffectHost& host) {
  const auto number = [&](std::string_view name, float value) { SetDefault(name, Number(value)); };
  const auto flag = [&](std::string_view name, bool value) { SetDefault(name, value::Bool(value)); };
  number("TargetArea", 0);
  SetDefault("MaskTex", value::Value(empty_mask_));
  number("ColorMode", 0);
  number("MaxSize", 200);
  number("MinSize", 100);
  number("GlareNum", 80);
  for (const char* colour : {"ColorRangA", "ColorRangB"})
    SetDefault(colour, value::Value(maths::vector4(1, 1, 1, 1)));
  number("BlingShape", kDefaultShape);
  number("BlendMode", 1);
  flag("BackGround", true);
  flag("AdvancedSettings", true);
  flag("AutoThreshold", false);
  number("Threshold", 130);
  number("Min_detection_area", 3);
  flag("BinaryOutput", false);
  (void)host;
}

// Each read hands in the value held so far and stores the result back, so read_ is the running
// state. Refresh compares the returned copy with configured_ to see whether the detector is out of
// date.
Glare::DetectorValues Glare::ReadDetectorValues() {
  EffectHost& host = Host();
  read_.max_size = fields_.Scalar(host, "MaxSize", read_.max_size);
  read_.min_size = fields_.Scalar(host, "MinSize", read_.min_size);
  read_.min_area = fields_.Scalar(host, "Min_detection_area", read_.min_area);
  read_.glare_num = fields_.Scalar(host, "GlareNum", read_.glare_num);
  return read_;
}

// Builds a new detector from the current fields and the given quarter size. The old one is
// destroyed along with anything it remembered between frames, so this should run on a change and
// not each frame.
void Glare::Configure(maths::vector2 quarter) {
  const DetectorValues v = ReadDetectorValues();
  const float maxSize = v.max_size * kQuarter;
  // Keeps the range ordered when the fields cross: MaxSize 80 gives 20, and MinSize 100 gives 25,
  // which is cut to 20.
  const float minSize = std::min(v.min_size * kQuarter, maxSize);
  blingconfig1_.SetFrameWidth(quarter.x);
  blingconfig1_.SetFrameHeight(quarter.y);
  blingconfig1_.SetMaxBlingSize(maxSize);
  blingconfig1_.SetMinBlingSize(minSize);
  blingconfig1_.SetMaxBlingNum(static_cast<int>(v.glare_num));
  blingconfig1_.SetMinDetectionArea(v.min_area);
  // The largest spot area accepted is one 64th of the quarter frame: at 480 x 270 that is 129600 /
  // 64 = 2025 pixels.
  blingconfig1_.SetMaxDetectionArea(quarter.x * quarter.y / 64.0f);
  bling_creator1_ = std::make_unique<blingeffect::GlareEffect>(blingconfig1_);
  ++detectors_made_;
  // Remembers the values this detector was built with; without it Refresh would see a difference
  // and rebuild on every frame.
  configured_ = v;
}

// Does nothing for a material that did not load, as do the three setters below. That lets
// Initialize run to its end with a material missing.
void Glare::Scalar(Material material, std::string_view name, float value) {
  if (materials_[material]) Host().SetParameter(materials_[material], name, Number(value));
}

void Glare::Vector(Material material, std::string_view name, const value::Value& value) {
  if (materials_[material]) Host().SetParameter(materials_[material], name, value);
}

void Glare::Colour(Material material, int slot, gpu::RenderTargetHandle colourOf) {
  if (!materials_[material]) return;
  Host().SetParameter(materials_[material], slot,
                      gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
}

// A null texture leaves the slot as it was, so a failed load never replaces an earlier binding.
void Glare::Image(Material material, int slot, const tamrixcore::TexturePtr& texture) {
  if (materials_[material] && texture) Host().SetParameter(materials_[material], slot, value::Value(texture));
}

// Both sides must be above zero because the pixel size is 1 / size. These are full-view sizes,
// although the median passes draw into quarter-size targets.
void Glare::SetSizes(maths::vector2 size) {
  size_ = size;
  const value::Value pixel(maths::vector2(1.0f / size.x, 1.0f / size.y));
  for (Material median : {kMedianX, kMedianY}) Vector(median, "_MainSize", value::Value(size));
  Vector(kDownsample, "PIXEL_SIZE", pixel);
  Vector(kGlareBlend, "PIXEL_SIZE", pixel);
}

void Glare::CreateMaterials(EffectHost& host, maths::vector2 size) {
  ready_ = true;
  // The loop goes on after a failed load, so that the copy material may still exist for the
  // pass-through in Process.
  for (std::size_t i = 0; i < kMaterials; ++i) {
    materials_[i] = host.CreateMaterial(kMaterialPaths[i]);
    // The glare material is drawn with the detector's mesh, so it gets no quad and must not be
    // passed to Pass.
    if (i != kGlareBlend) quads_[i] = host.CreateRenderObject();
    ready_ = ready_ && materials_[i];
  }
  SetSizes(size);
  Vector(kMedianX, "_Step", value::Value(maths::vector2(1, 0)));
  Vector(kMedianY, "_Step", value::Value(maths::vector2(0, 1)));
  // Equal weights for FRAME_II and FRAME_III, the two frames Process binds; FRAME_I gets no
  // texture here.
  Vector(kTemporal, "WEIGHTS", value::Value(maths::vector3(0.0f, 0.5f, 0.5f)));
  Vector(kDownsample, "DOWNSAMPLE_FACTOR", value::Value(maths::vector2(kQuarter, kQuarter)));
  Scalar(kDownsample, "OUT_TYPE", 1.0f);
}

// Needs Configure for the glare count, CreateMaterials for the blend material and the slot numbers
// from Initialize, so it comes after all of them.
void Glare::CreateMesh(EffectHost& host) {
  mesh_stream_ = std::make_shared<tamrixcore::VertexStream>();
  mesh_stream_->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  for (auto attribute :
       {tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::ATTRIBUTE_COORDNATE2})
    mesh_stream_->SetVertexType(attribute, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  // Two triangles per glare: the default of 80 glares reserves 480 vertices, which is 1920
  // position floats and 960 floats for each coordinate set.
  const std::size_t vertices = static_cast<std::size_t>(blingconfig1_.GetMaxBlingNum()) * 6;
  mesh_stream_->ReserveBuffer(vertices);
  // Room for the first configuration's glares, all at the origin until the detector fills them.
  mesh_stream_->AssignVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>(vertices * 4, 0.0f));
  for (auto attribute :
       {tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::ATTRIBUTE_COORDNATE2})
    mesh_stream_->AssignVertexData(attribute, std::vector<float>(vertices * 2, 0.0f));
  mesh_ = host.CreateRenderObject(tamrixcore::RenderObjectMeshMetadata(
      tamrixcore::RM_TRIANGLES, tamrixcore::ReferenceVertexMetadata(tamrixcore::MU_DYNAMIC, mesh_stream_)));
  // An empty range keeps the placeholder vertices from being drawn until Detect has delivered real
  // ones.
  sub_mesh_.SetDrawRange(0, 0);
  Vector(kGlareBlend, "OPACITY", Number(1.0f));
  Scalar(kGlareBlend, "_ColorMode", color_mode_);
  Vector(kGlareBlend, "COLOR_RANGEA", value::Value(Rgb(color_a_)));
  Vector(kGlareBlend, "COLOR_RANGEB", value::Value(Rgb(color_b_)));
  // Starting blend state, in force until ApplyBlendRow accepts a BlendMode.
  Scalar(kGlareBlend, "_BlendSrc", 4.0f);
  Scalar(kGlareBlend, "_BlendDst", 5.0f);
  Scalar(kGlareBlend, "_BlendMode", 0.0f);
  Image(kGlareBlend, slot_lut_, lut_);
  Scalar(kGlareBlend, "MASK_VALID", target_area_);
  Image(kGlareBlend, slot_mask_, empty_mask_);
}

// Nearest filtering and no mipmaps, so a later pass sampling this target gets single texels and
// not a mix of neighbours.
gpu::RenderTargetHandle Glare::MakeTarget(EffectHost& host, tamrixcore::SwapTag tag) {
  return host.CreateRenderTarget(
      tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, tag,
                                       maths::vector4(0, 0, quarter_.x, quarter_.y), quarter_,
                                       maths::vector2(kQuarter, kQuarter)),
      tamrixcore::TextureBufferMetadata(tamrixcore::TU_READ, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
                                        tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST,
                                        tamrixcore::TF_NEAREST, quarter_, {}));
}

void Glare::RegisterFields(EffectHost& host) {
  host.RegisterScriptParameter("TargetArea", ComboHint({{"Default", 0}, {"MaskTex", 1}}));
  host.RegisterScriptParameter("MaskTex");
  host.RegisterScriptParameter("ColorMode", ComboHint({{"OriColor", 0}, {"MixColor", 1}, {"Rang", 2}}));
  host.RegisterScriptParameter("BlingTexture");
  host.RegisterScriptParameter("MaxSize", DragFloatMinMaxHint(0, 500));
  host.RegisterScriptParameter("MinSize", DragFloatMinMaxHint(0, 500));
  host.RegisterScriptParameter("GlareNum", DragFloatMinMaxHint(0, 200));
  host.RegisterScriptParameter("ColorRangA", ColorSelectorHint(maths::Color(1, 1, 1, 1)));
  host.RegisterScriptParameter("ColorRangB", ColorSelectorHint(maths::Color(1, 1, 1, 1)));
  host.RegisterScriptParameter("BlingShape", ComboHint({{"Straight Star", 1},
                                                        {"Three-Pointed Star", 2},
                                                        {"Cross", 3},
                                                        {"Pentagram", 4},
                                                        {"Hexagram", 5},
                                                        {"Texture", 6}}));
  host.RegisterScriptParameter("BlendMode", ComboHint({{"Normal", 1}, {"Screen", 8}, {"Add", 28}}));
  host.RegisterScriptParameter("BackGround");
  host.RegisterScriptParameter("AdvancedSettings");
  host.RegisterScriptParameter("AutoThreshold");
  host.RegisterScriptParameter("Threshold", DragFloatMinMaxHint(0, 255));
  host.RegisterScriptParameter("Min_detection_area", DragFloatMinMaxHint(0, 100000));
  host.RegisterScriptParameter("BinaryOutput");
  host.RegisterScriptParameter("PreDefinedTex");
}

// The order matters: the empty mask comes before the defaults, the defaults before Configure reads
// the fields, and quarter_ before both the detector and the targets.
std::optional<int> Glare::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  size_ = size;
  quarter_ = size * kQuarter;
  empty_mask_ = std::make_shared<tamrixcore::TextureEntity>();
  SetDefaults(host);
  lut_ = Load(host, kLut);
  const char* shape = kShapes[kDefaultShape - 1];
  // Only a nil field is filled, so a texture already set there survives. If loading fails the
  // field stays nil.
  if (Field("PreDefinedTex").isNil())
    if (tamrixcore::TexturePtr t = Load(host, shape)) SetField("PreDefinedTex", value::Value(t));
  if (Field("BlingTexture").isNil())
    if (tamrixcore::TexturePtr t = Load(host, shape)) SetField("BlingTexture", value::Value(t));
  for (const char* name : kSlots) host.NewParameterSlot(tamrixcore::UNIFORM, name);
  slot_main_tex_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
  slot_frame_ii_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FRAME_II");
  slot_frame_iii_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FRAME_III");
  slot_lut_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_LutMap");
  slot_mask_ = host.NewParameterSlot(tamrixcore::UNIFORM, "MaskTex");
  slot_diffuse_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  slot_glossiness_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_GLOSSINESS");
  Configure(quarter_);
  CreateMaterials(host, size);
  CreateMesh(host);
  scratch_.write = MakeTarget(host, tamrixcore::ST_SWAP_A);
  scratch_.read = MakeTarget(host, tamrixcore::ST_SWAP_B);
  last_frame_ = MakeTarget(host, tamrixcore::ST_SWAP_UNIQUE);
  RegisterFields(host);
  return kQueue;
}

// The detector is rebuilt even with unchanged fields, because the frame size and the area limit
// are part of its configuration. quarter_ is renewed first, as Refresh uses it for later rebuilds.
void Glare::Resizeview(maths::vector2 size) {
  quarter_ = size * kQuarter;
  Configure(quarter_);
  SetSizes(size);
}

// Looks the mode up only when it differs from the one applied. A value without a row changes
// nothing and is retried each frame, but its text is kept in a set so that each such value is
// logged once.
void Glare::ApplyBlendRow(float blendMode) {
  if (blendMode == applied_blend_mode_) return;
  const std::optional<glare::BlendRow> row = glare::BlendRowOf(blendMode);
  if (!row) {
    const std::string shown = std::to_string(blendMode);
    if (warned_blend_modes_.insert(shown).second)
      corelib::LogWarning("post effect " + Host().Entity().GetName() + ": BlendMode " + shown +
                          " names no blend (a whole number from 1 to 28); the last blend stays");
    return;
  }
  row_ = *row;
  Scalar(kGlareBlend, "_BlendSrc", static_cast<float>(row->source));
  Scalar(kGlareBlend, "_BlendDst", static_cast<float>(row->destination));
  Scalar(kGlareBlend, "_BlendMode", static_cast<float>(row->mode));
  applied_blend_mode_ = blendMode;
}

void Glare::Refresh() {
  EffectHost& host = Host();
  // Configure reads the fields again and records them, so one change causes one rebuild.
  if (ReadDetectorValues() != configured_) Configure(quarter_);
  target_area_ = fields_.Scalar(host, "TargetArea", target_area_);
  color_mode_ = fields_.Scalar(host, "ColorMode", color_mode_);
  color_a_ = fields_.Vector4(host, "ColorRangA", color_a_);
  color_b_ = fields_.Vector4(host, "ColorRangB", color_b_);
  Scalar(kGlareBlend, "_ColorMode", color_mode_);
  Vector(kGlareBlend, "COLOR_RANGEA", value::Value(Rgb(color_a_)));
  Vector(kGlareBlend, "COLOR_RANGEB", value::Value(Rgb(color_b_)));
  Scalar(kGlareBlend, "MASK_VALID", target_area_);
  // A mask that cannot be read keeps the last good one; the empty texture serves only until a
  // first mask has been read.
  if (tamrixcore::TexturePtr mask = mask_tex_.Read(host, Field("MaskTex"))) mask_bound_ = mask;
  Image(kGlareBlend, slot_mask_, mask_bound_ ? mask_bound_ : empty_mask_);
  ApplyBlendRow(fields_.Scalar(host, "BlendMode", blend_mode_));
  bling_shape_ = fields_.Scalar(host, "BlingShape", bling_shape_);
  background_ = fields_.Bool(host, "BackGround", background_);
  auto_threshold_ = fields_.Bool(host, "AutoThreshold", auto_threshold_);
  threshold_ = fields_.Scalar(host, "Threshold", threshold_);
  binary_output_ = fields_.Bool(host, "BinaryOutput", binary_output_);
}

// Runs one full-target quad pass. `set` binds the inputs just before the draw and is skipped with
// it when the target cannot be opened; the caller still swaps its scratch targets in that case.
template <class SetValues>
void Glare::Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material,
                 SetValues set) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  set();
  context.Draw(quads_[material], materials_[material]);
  context.EndRenderPass();
}

// Copies the binary map to the CPU and uploads the billboards made from it. Three glares give a
// range of 18 vertices. If the read, the detection or the upload fails, the range becomes empty,
// so the previous frame's glares are not drawn again.
void Glare::Detect(gpu::RenderTargetHandle binary) {
  tamrixcore::VertexStreamPtr stream;
  if (Host().ReadTexture(binary, stream1_))
    stream = bling_creator1_->GetSmoothBlingBillboard(stream1_.Stream());
  if (stream && Host().ChangeVertices(mesh_, *stream)) {
    sub_mesh_.SetDrawRange(0, static_cast<std::int64_t>(bling_creator1_->GetBlingNum()) * 6);
  } else {
    sub_mesh_.SetDrawRange(0, 0);
  }
}

void Glare::DrawBackground(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                           gpu::RenderTargetHandle binary, gpu::RenderTargetHandle output) {
  // Clears to transparent black, so with BackGround off the glares stand alone on an empty image.
  // With BinaryOutput on, the thresholded map is shown in place of the scene.
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 0, 0})) return;
  if (background_) {
    Colour(kCopy, slot_diffuse_, binary_output_ ? binary : scene);
    context.Draw(quads_[kCopy], materials_[kCopy]);
  }
  context.EndRenderPass();
}

void Glare::DrawGlares(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                       gpu::RenderTargetHandle output) {
  // BlingShape only chooses between the two texture fields here: 6 reads BlingTexture, any other
  // number reads whatever PreDefinedTex holds.
  const bool own = std::lround(bling_shape_) == kTextureShape;
  // A shape that cannot be read leaves the one bound last.
  if (tamrixcore::TexturePtr shape = own ? bling_texture_.Read(Host(), Field("BlingTexture"))
                                         : predefined_tex_.Read(Host(), Field("PreDefinedTex")))
    shape_bound_ = shape;
  Image(kGlareBlend, slot_diffuse_, shape_bound_);
  Colour(kGlareBlend, slot_glossiness_, scene);
  // No clear flag, unlike the other passes, because the background just drawn must stay under the
  // glares.
  if (!BeginRenderPass(context, output, 0)) return;
  const tamrixcore::SubMesh::DrawRange range = sub_mesh_.GetDrawRange();
  if (range.count > 0 && mesh_) {
    // The blend factors travel with the draw call and come from row_, the last row ApplyBlendRow
    // accepted, so they agree with the material's own parameters.
    const gpu::ParameterList factors = {{"_BlendSrc", static_cast<float>(row_.source)},
                                        {"_BlendDst", static_cast<float>(row_.destination)}};
    context.Draw(mesh_, materials_[kGlareBlend],
                 gpu::DrawRange{static_cast<int>(range.start), static_cast<int>(range.count)},
                 gpu_engine::ChosenBlend(factors));
  }
  context.EndRenderPass();
}

void Glare::Process(gpu::RenderContext& context, gpu::RenderTargetHandle /*original*/,
                    gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  // The copy material is tested by itself, since it may be the one that is missing; then Output is
  // left untouched.
  if (!ready_) {
    // A material that did not load (its path is logged) draws no glare: the scene passes through.
    if (materials_[kCopy] && BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 0, 0})) {
      Colour(kCopy, slot_diffuse_, scene);
      context.Draw(quads_[kCopy], materials_[kCopy]);
      context.EndRenderPass();
    }
    return;
  }
  Refresh();
  // 1 to 4: shrink, the median across and down, the temporal filter.
  Pass(context, scratch_.write, kDownsample, [&] {
    Colour(kDownsample, slot_diffuse_, scene);
    Scalar(kDownsample, "OUT_TYPE", 1.0f);
    Vector(kDownsample, "DOWNSAMPLE_FACTOR", value::Value(maths::vector2(kQuarter, kQuarter)));
  });
  scratch_.Swap();
  // Ping-pong between the two scratch targets: each pass reads what the one before wrote. With
  // five swaps a frame the pair ends up exchanged, so the next frame starts on the other target.
  for (Material median : {kMedianX, kMedianY}) {
    Pass(context, scratch_.write, median, [&] { Colour(median, slot_main_tex_, scratch_.read); });
    scratch_.Swap();
  }
  const gpu::RenderTargetHandle median = scratch_.read;
  Pass(context, scratch_.write, kTemporal, [&] {
    Colour(kTemporal, slot_frame_iii_, median);
    // The first frame has no history and binds its own median twice, which keeps undefined target
    // contents out of the mix.
    Colour(kTemporal, slot_frame_ii_, last_frame_valid_ ? last_frame_ : median);
  });
  last_frame_valid_ = true;
  scratch_.Swap();
  const gpu::RenderTargetHandle filtered = scratch_.read;
  // 5: kept for the next frame.
  Pass(context, last_frame_, kCopy, [&] { Colour(kCopy, slot_diffuse_, filtered); });
  // 6, 7: the threshold and the binary map.
  float threshold = threshold_;
  // The detector's own threshold replaces the field only if the read-back succeeds. Both are on a
  // 0 to 255 scale, so the default 130 reaches the shader as about 0.51.
  if (auto_threshold_ && Host().ReadTexture(filtered, stream2_))
    threshold = static_cast<float>(bling_creator1_->GetThreshold(stream2_.Stream()));
  Pass(context, scratch_.write, kBinary, [&] {
    Colour(kBinary, slot_diffuse_, filtered);
    Scalar(kBinary, "THRESHOLD", threshold / 255.0f);
  });
  scratch_.Swap();
  const gpu::RenderTargetHandle binary = scratch_.read;
  // 8 to 10: detection, the background, the glares.
  Detect(binary);
  DrawBackground(context, scene, binary, output);
  DrawGlares(context, scene, output);
}

}  // namespace glimmora::posteffect
