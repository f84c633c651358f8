#pragma once
// "smooth" (queue 100, field `queue`): skin smoothing that keeps detail. Every frame, in nine
// full-size passes: the scene blurred across then down (`Stepsize1`, (5, 5) pixels) into the
// blurred frame; its high pass (the scene minus the blur, signed about 0.5) blurred the same way;
// the skin mask of the scene (a YCbCr skin test) softened by a blur of `Stepsize2` ((2, 2)
// pixels); then Output: inside the soft skin mask the scene moves towards its blur by `intensity`
// (a number, 1.0, not published) while the detail that survives the high pass's blur is kept.
// Outside skin the scene passes unchanged.
//
// Fields: `intensity` (sent on every frame), `Stepsize1`, `Stepsize2` (pixel steps, read at
// Initialize and on every resize, sent over the view size), `size` (the last view size). A value
// stored before Initialize (a package's) is kept; a field of another kind keeps what was written and
// the effect goes on with the last good value (logged once).
//
// Scratch targets, the protocol's shared ones: GuassXRT ST_SWAP_A (the middle of every blur across
// and down), OriBlurRT ST_SWAP_B (the blurred frame), highpassRT ST_SWAP_C, HpBlurRT ST_SWAP_D (the
// blurred high pass), skinRT ST_SWAP_E (the skin mask, then the soft one).
#include <optional>
#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/passes.h"
#include "posteffect/skin/kinded_fields.h"

namespace glimmora::posteffect {

class Smooth : public SceneEffect {
 public:
  explicit Smooth(const EffectServices& services) : SceneEffect(services), fields_("smooth") {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  static constexpr maths::vector2 kStepsize1{5.0f, 5.0f};
  static constexpr maths::vector2 kStepsize2{2.0f, 2.0f};
  static constexpr float kIntensity = 1.0f;

 private:
  QuadPass Create(std::string_view material);
  void SetSteps();
  void SetStep(const QuadPass& blur, maths::vector2 pixels, maths::vector2 axis);
  void _UpdateParameters();
  void SetTexture(const QuadPass& pass, int slot, gpu::RenderTargetHandle target);
  // A pass of `pass` into `target` with the colour of `input` as its TEXTURE_DIFFUSE.
  void Pass(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
            gpu::RenderTargetHandle target);

  KindedFields fields_;
  float intensity_ = kIntensity;
  maths::vector2 Stepsize1 = kStepsize1, Stepsize2 = kStepsize2;
  maths::vector2 size_{0.0f, 0.0f};
  bool ready_ = false;
  QuadPass frameX_, frameY_, highPass_, skinDetect_, maskX_, maskY_, blend_;
  gpu::RenderTargetHandle GuassXRT, OriBlurRT, highpassRT, HpBlurRT, skinRT;
  int stepSlot_ = 0, originSlot_ = 0, blurSlot_ = 0, maskSlot_ = 0, intensitySlot_ = 0, diffuseSlot_ = 0;
};

}  // namespace glimmora::posteffect
