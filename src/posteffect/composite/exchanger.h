#pragma once
// "exchanger" (queue 100, kept in the field `order`): swaps the unprocessed image and the image made
// so far. Output receives Original, so that the effects after it start again from the unprocessed
// image; then Original receives Scene, where a later "backward_blender" finds it.
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class Exchanger : public Effect {
 public:
  using Effect::Effect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = true, .reads_output = false};
  }

 private:
  QuadPass identity_;
  int diffuseSlot_ = 0;
};

}  // namespace glimmora::posteffect
