#pragma once
// "alphachange" (queue 310): the picture zoomed about the centre by `Zoomscale` (a plain number,
// 50.0 = as it is), moved by `AlphaXYoffsest` (a two-component vector in fractions of the view,
// (0, 0)) and faded to `AlphaValue` (a plain number, 0.5), all three published; "ALPHA_ZOOMSCALE",
// "ALPHA_ALPHAVALUE" and "ALPHA_XYOFFSET" are written from the fields every frame, the pass clearing
// colour, depth and stencil.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class AlphaChange : public OnePassEffect {
 public:
  explicit AlphaChange(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int zoomSlot_ = 0, alphaSlot_ = 0, offsetSlot_ = 0;
  float zoom_ = 50.0f, alpha_ = 0.5f;
  maths::vector2 offset_{0, 0};
};

}  // namespace glimmora::posteffect
