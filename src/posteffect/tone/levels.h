#pragma once
// "adjustlevel" (queue 100): `input` (shadow, highlight in 0..255, default (0, 255)), `gamma` (a plain
// number, 1.0), `output` ((0, 255)); "_Input" = (shadow, gamma, highlight) guarded, "_Output" =
// `output`, into "_MainTex" by slot. Every uniform is written at the end of Initialize and in every
// Process. (The other tone effects are described as data: posteffect/described_effects.h.)
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class AdjustLevel : public OnePassEffect {
 public:
  explicit AdjustLevel(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int inputSlot_ = 0, outputSlot_ = 0;
  maths::vector2 input_{0.0f, 255.0f}, output_{0.0f, 255.0f};
  float gamma_ = 1.0f;
};

}  // namespace glimmora::posteffect
