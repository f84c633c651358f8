#pragma once
// "screen_space_reflection" (queue 320, field `Queue`): mirror reflections from what is on the
// screen, for scenes that render a second colour attachment (TA_COLOR_1: view-space normal, depth
// and a reflection mask, docs/formats.md). Without one the effect draws nothing (the host then
// shows Scene). A frame, at half the view (four ST_SWAP_UNIQUE targets described at half the view
// size with the scale (0.5, 0.5), so they keep half the view on a resize):
//
//   ray march   from the masked pixels of TA_COLOR_1 into `rayMarchingRT` (nearest, cleared to 0):
//               _MaxDistance, _Resolution, _Thickness = the larger of `MarchingDistance`,
//               `MarchingPrecision`, `Thickness` and 0.1, 0.1, 0.001; _RefinedSteps = `RefinedSteps`
//               (0, not published); texSize = the view size;
//   reflection  the colour of Scene where each ray landed, into `reflectionRT`;
//   blur        ceil(`BlurStrength`) (at least 1) iterations of two box-blur passes, "step"
//               (r / width, 0) into `blurRT2`, then (0, r / height) into `blurRT`, r = ceil(`BlurSize`)
//               (at least 1), the first reading `reflectionRT`, each later one `blurRT`;
//   collect     Scene plus the blurred reflections times _Intensity = `ReflectionIntensity`
//               (unclamped) into Output.
//
// texSize and the steps come from the view size (Initialize, Resizeview), not the targets'. Fields
// are plain numbers, registered in the order above with no hint, read every frame.
#include <array>

#include "platform/corelib/file_system.h"
#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class ScreenSpaceReflection final : public AssembledPassesEffect<4> {
 public:
  static constexpr int kQueue = 320;

  using AssembledPassesEffect::AssembledPassesEffect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { TakeSize(size); }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // The number of blur iterations and the blur radius in pixels the fields give.
  static int Iterations(float blurStrength);
  static int Radius(float blurSize);

 private:
  enum Pass { kRayMarch, kReflection, kBlur, kCollect };
  void TakeSize(maths::vector2 size);
  bool Begin(gpu::RenderContext& context, gpu::RenderTargetHandle target);
  void Draw(gpu::RenderContext& context, Pass pass);
  gpu::UniformValue Colour(gpu::RenderTargetHandle target);

  gpu::RenderTargetHandle rayMarchingRT_, reflectionRT_, blurRT_, blurRT2_;
  maths::vector2 size_{1.0f, 1.0f};
  int maxDistanceSlot_ = 0, resolutionSlot_ = 0, thicknessSlot_ = 0, refinedSlot_ = 0, texSizeSlot_ = 0;
  int intensitySlot_ = 0, maskSlot_ = 0, rayMarchSlot_ = 0, mainTexSlot_ = 0, reflectSlot_ = 0;
  int reflectBlurSlot_ = 0;
  float distance_ = 1.3f, precision_ = 0.2f, thickness_ = 0.08f, strength_ = 1.0f, blurSize_ = 1.0f;
  float intensity_ = 1.0f, refined_ = 0.0f;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
