#pragma once
// "cclens" (queue 100 in `Queue`) and "cclens_alpha": a circular lens around `Center` (texture
// coordinates, default the middle). `Size` is the radius across (default 0.1, floored at 0.00001);
// the radius along the height follows the target's aspect so the lens stays round. `Convergence`
// (default 100) is the strength in percent, negated: positive values magnify. The target size is kept
// in `fboSize` and follows Resizeview.
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

class Lens : public OnePassEffect {
 public:
  explicit Lens(const EffectServices& services);
  void Resizeview(maths::vector2 size) override;

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  maths::vector2 center_{0.5f, 0.5f};
  float size_ = 0.1f;
  float convergence_ = 100.0f;
  maths::vector2 targetSize_{1.0f, 1.0f};
};

using LensAlpha = AlphaVariant<Lens>;

}  // namespace glimmora::posteffect
