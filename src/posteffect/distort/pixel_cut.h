#pragma once
// "pixelcut" (queue 313 in `queue`): the picture cut to 0.99 of its width and all of its height
// (X_CUT_SIZE, Y_CUT_SIZE), the kept region stretched over the target. No fields; the sizes are written
// once.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class PixelCut : public OnePassEffect {
 public:
  explicit PixelCut(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost&) override {}
};

}  // namespace glimmora::posteffect
