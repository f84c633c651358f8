#pragma once
// The base of the blooms that draw each pass with one of N materials of their own, each with its own
// full-screen quad, and step through sizes taken from the view size they keep in the field `fbosize`
// (advancedbloom_upSample, advancedbloom_upSample_zelk): the passes, indexed by the effect's own
// enumeration of its materials, whether all were made, the kept size and the fields' last good values.
#include <array>
#include <cstddef>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

template <std::size_t N>
class MaterialPassesEffect : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;

  void Resizeview(maths::vector2 size) override { SetField("fbosize", value::Value(size)); }

  // Nothing unless every material was made; else `fbosize` read, then the effect's passes.
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) final {
    if (!ready_) return;
    ReadFboSize(Host());
    DrawPasses(context, scene, output);
  }

 protected:
  // A frame's passes, with `fbosize_` as the frame reads it.
  virtual void DrawPasses(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) = 0;
  // The first view size, into `fbosize` (Initialize).
  void KeepFboSize(maths::vector2 size) {
    fbosize_ = size;
    SetField("fbosize", value::Value(fbosize_));
  }
  // `fbosize` as a frame reads it: the last good size while it holds another kind, 1 x 1 for a size
  // that is not positive.
  void ReadFboSize(EffectHost& host) {
    fbosize_ = fields_.Vector2(host, "fbosize", fbosize_);
    if (!(fbosize_.x > 0.0f && fbosize_.y > 0.0f)) fbosize_ = maths::vector2(1.0f, 1.0f);
  }
  // One pass: begun on `target` (its colour cleared), the values set, the material's quad drawn.
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, std::size_t material,
            SetValues set) {
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
    set();
    context.Draw(passes_[material].quad, passes_[material].material);
    context.EndRenderPass();
  }
  // The colour of `colourOf` into the material's slot.
  void SetTexture(std::size_t material, int slot, gpu::RenderTargetHandle colourOf) {
    Host().SetParameter(passes_[material].material, slot,
                        gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
  }

  std::array<QuadPass, N> passes_{};  // one a material
  bool ready_ = false;                // every material made
  maths::vector2 fbosize_{1.0f, 1.0f};
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
