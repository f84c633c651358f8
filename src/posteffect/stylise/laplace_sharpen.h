#pragma once
// "laplacesharp" (queue 310, field `Queue`): one pass that sharpens the picture by its 4-neighbour
// Laplacian. `sharpStrength` (a one-component value, a number also counts; 0 until set, published
// as "sharpStrength") is on the host's scale: the material's SHARPEN_STRENGTH is a fortieth of it,
// written every frame, so a host strength of 40 sharpens by the whole Laplacian. TARGETSIZE is the
// view size, renewed on Resizeview; LAPLACE_COORDNATE is the material's own (never written).
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class LaplaceSharpen final : public OnePassEffect {
 public:
  static constexpr int kQueue = 310;
  // The host's strength that sharpens by the whole Laplacian.
  static constexpr float kHostScale = 40.0f;

  explicit LaplaceSharpen(const EffectServices& services);

 private:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

  float strength_ = 0.0f;
  int strengthSlot_ = 0;
};

}  // namespace glimmora::posteffect
