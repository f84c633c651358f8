#pragma once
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
#include <array>
#include <optional>
#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/fluid/fluid_grid.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

class Fluid final : public Effect {
 public:
  explicit Fluid(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = false, .reads_output = false};
  }

  // The grids and texel sizes of the last update (for tests).
  maths::vector2 SimulationResolution() const { return simulation_resolution_; }
  maths::vector2 VisualResolution() const { return visual_resolution_; }
  const fluid::Encoding& Range() const { return encoding_; }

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
    kMaterials
  };
  // The fields the parameter update compares with their backups.
  struct State {
    float pressure = 0.8f, curl = 80.0f;
    float use_display_mask = 0, invert_display_mask = 0, use_fluid_init_mask = 0, invert_fluid_init_mask = 0;
    float simulation_quality = 2, visual_quality = 2;
    maths::vector2 simulation_resolution{0, 0}, visual_resolution{0, 0};
    float blend_mode = 1, color_mode = 0;
    maths::vector3 fluid_init_color{255, 100, 0}, fluid_phase2_color{255, 0, 0}, fluid_phase3_color{0, 0, 0};
    float fluid_init_difficulty = 0.6f, mv_force_scale = 100, float_max = 255;
    maths::vector2 wind_dir{0, 0};
    float wind_strength = 0;
    bool operator==(const State&) const = default;
  };
  struct Pair {
    gpu::RenderTargetHandle read, write;
    void Swap() { std::swap(read, write); }
  };

  void SetDefaults();
  State ReadState();
  void UpdateResolutions(maths::vector2 size);
  void UpdateSimResolution(maths::vector2 size);
  void UpdateVisResolution(maths::vector2 size);
  void CreateSimResFBOs(EffectHost& host);
  void CreateVisResFBOs(EffectHost& host);
  gpu::RenderTargetHandle MakeTarget(EffectHost& host, tamrixcore::SwapTag tag, maths::vector2 grid);
  void CreateMaterials(EffectHost& host);
  void UpdateRenderParameters(EffectHost& host);
  void SendRange(EffectHost& host);
  void SendSimTexelSize(EffectHost& host);
  void BackupStates();
  void Reset();
  void FrameStep(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output);

  // Writers of one material's uniform by name: a number as vector1, a vector, a colour over 255, the
  // colour attachment of a target, a texture entity.
  void Scalar(Material material, std::string_view name, float value);
  void Vector(Material material, std::string_view name, maths::vector2 value);
  void Colour(Material material, std::string_view name, maths::vector3 rgb255);
  void Texture(Material material, std::string_view name, gpu::RenderTargetHandle colourOf);
  void Mask(Material material, std::string_view name, const tamrixcore::TexturePtr& mask);
  // A pass into `target`: begun with `clear`, the values set, the material drawn, ended.
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material, SetValues set,
            const maths::vector4& clear = {0, 0, 0, 0});
  // A pass into `field`'s write side, which then becomes its read side.
  template <class SetValues>
  void Step(gpu::RenderContext& context, Pair& field, Material material, SetValues set);
  // The velocity carries `field` (its grid's texel size, fading by `dissipation`, its values encoded
  // from `floatMin` to `floatMax`); SRC_MULTI_PHASE is written only when given.
  void Advect(gpu::RenderContext& context, Pair& field, maths::vector2 texel, float dissipation,
              float floatMin, float floatMax, std::optional<float> multiPhase);
  void Clear(gpu::RenderContext& context, gpu::RenderTargetHandle target, const maths::vector4& colour);
  tamrixcore::TexturePtr MaskOf(TextureField& field, std::string_view name);

  std::array<QuadPass, kMaterials> passes_{};  // one a material
  Pair velocity_, pressure_, color_;
  gpu::RenderTargetHandle curl_, divergence_, last_frame_, motion_vec_;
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

}  // namespace glimmora::posteffect
