#pragma once
// "fastblur" (queue 500) and "fastblur_alpha": a separable Gaussian run as shrinking passes (see
// step_schedule.h) along x, y or both.
//
// Fields: `Blurriness` (a number or a vector1, default 1.0), `Horizontal` and `Vertical` (true; a
// switch is off only when it holds false or nothing). Both on: each pass is an x draw into the first
// scratch target (ST_SWAP_A) and a y draw into Output, the next pair reading Output. One on: the
// passes alternate between the scratch targets (ST_SWAP_A first, then ST_SWAP_B), the last writing
// Output. Both off: Scene copied into Output and a warning each frame. POST_EFFECT_ALPHA 1.0 on the
// three materials, 0.0 in the variant.
#include <optional>

#include "posteffect/blur/step_schedule.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class FastBlur : public Effect {
 public:
  explicit FastBlur(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  // With both switches on and more than one pass, each pass after the first reads Output.
  gpu::EffectAccess Access() const override;

 protected:
  // The alpha switch of all three materials.
  void SetAlpha(EffectHost& host, float alpha);

 private:
  float _GetCount(float scaled) const { return static_cast<float>(BlurPassCount(scaled)); }
  void _UpdateStepsize(float scaled, int pass);
  void _FullPass(gpu::RenderContext& context, float scaled, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output);
  void _HalfPass(gpu::RenderContext& context, const QuadPass& pass, float scaled,
                 gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output);
  void _BlitPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output);
  void Draw(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
            gpu::RenderTargetHandle target, int clearFlags);
  bool Switch(const char* field) const;

  QuadPass across_;
  QuadPass down_;
  QuadPass copy_;
  int diffuseSlot_ = 0;
  int alphaSlot_ = 0;
  std::optional<GaussianSteps> steps_;
  gpu::RenderTargetHandle swapA_;
  gpu::RenderTargetHandle swapB_;
  float blurriness_ = 1.0f;
};

class FastBlurAlpha : public FastBlur {
 public:
  using FastBlur::FastBlur;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
};

}  // namespace glimmora::posteffect
