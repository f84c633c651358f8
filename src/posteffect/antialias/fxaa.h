#pragma once
// The FXAA anti-aliasing effects (queue 311, field `queue`; fxaa.shader, docs/formats.md):
//
//   "fxaa"          one pass of the colour of Scene into Output; PIXEL_OFFSETS (1 / width,
//                   1 / height), renewed on Resizeview, FXAA_REDUCE_MIN 1/64, FXAA_REDUCE_MUL 1/4,
//                   FXAA_SPAN_MAX 16. No field, no target.
//   "fxaa_console"  the camera's own image (Original, not Scene) copied through imageblit into
//   "fxaa_quality"  `linearCopy`, then anti-aliased from there into Output. `linearCopy` is an
//                   ST_SWAP_A target whose colour is described ST_SWAP_UNIQUE (so it has memory of
//                   its own), PF_RG11B10FLOAT at the first view size, pinned there. The fields
//                   `relative_threshold` (0.125), `absolute_threshold` (0.0312) and, console only,
//                   `sharpness` (8.0), one-component values set at Initialize and published by none,
//                   reach FXAA_RELATIVE_LUMA_THRESHOLD, FXAA_ABSOLUTE_LUMA_THRESHOLD and
//                   FXAA_SHARPNESS every frame.
#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

inline constexpr int kFxaaQueue = 311;

class Fxaa final : public Effect {
 public:
  explicit Fxaa(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  void SetOffsets(maths::vector2 size);

  QuadPass pass_;
  int diffuseSlot_ = 0, offsetsSlot_ = 0;
};

// The console and quality members: which anti-aliasing material, and whether it takes a sharpness.
struct FxaaVariantLayout {
  std::string_view material;
  bool sharpness = false;
};

class FxaaVariant : public Effect {
 public:
  FxaaVariant(const EffectServices& services, const FxaaVariantLayout& layout)
      : Effect(services), layout_(layout) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  gpu::RenderTargetHandle LinearCopy() const { return linearCopy_; }

 private:
  void PushThresholds();

  FxaaVariantLayout layout_;
  QuadPass copy_, antialias_;
  gpu::RenderTargetHandle linearCopy_;
  float relative_ = 0.125f, absolute_ = 0.0312f, sharpness_ = 8.0f;
  int diffuseSlot_ = 0, relativeSlot_ = 0, absoluteSlot_ = 0, sharpnessSlot_ = 0;
};

// "fxaa_console" and "fxaa_quality", each registered as an FxaaVariant.
inline constexpr FxaaVariantLayout kFxaaConsole{"comm:documents/material/fxaa_console.material", true};
inline constexpr FxaaVariantLayout kFxaaQuality{"comm:documents/material/fxaa_quality.material", false};

}  // namespace glimmora::posteffect
