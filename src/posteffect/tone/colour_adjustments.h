#pragma once
// "color_change" (queue 310): replaces the colours near `sourceColor` by `targetColor` (docs/formats.md);
// nine published fields with editor hints; "TARGETSIZE" follows the render size only in Initialize
// and Resizeview; `region` (only "Global") reaches no uniform.
// (The other colour effects are described as data: posteffect/described_effects.h.)
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class ColorChange : public OnePassEffect {
 public:
  explicit ColorChange(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  ScalarUniform scalars_[5] = {{"softenThreshold", "THRESHOLD", 0.3f},
                               {"replaceMode", "REPLACE_MODE", 1.0f},
                               {"huv", "HUV", 0.1f},
                               {"saturation", "SATURATION", 0.5f},
                               {"lightness", "LIGHTNESS", 0.5f}};
  int sourceSlot_ = 0, targetSlot_ = 0, maskSlot_ = 0;
  maths::vector4 source_{0.96f, 0.99f, 0.97f, 1.0f}, target_{1.0f, 0.0f, 0.0f, 1.0f};
  bool showMask_ = false;
};

}  // namespace glimmora::posteffect
