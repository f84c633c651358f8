#pragma once
// "glitch" (queue 100 in `queue`): two horizontal bands whose rows are pushed sideways. `bounds1` and
// `bounds2` give each band as (start, height) in texture coordinates from the bottom (defaults
// (0.79, 0.01) and (0.99, 0.01)); the material gets each as (start, end, middle). `texelWidth` is the
// push in hundredths of the width (default 0.4). UpdateParameters writes the three uniforms from the
// fields, at Initialize and every frame.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class Glitch : public OnePassEffect {
 public:
  explicit Glitch(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  maths::vector2 bounds1_{0.79f, 0.01f};
  maths::vector2 bounds2_{0.99f, 0.01f};
  float texelWidth_ = 0.4f;
  int bounds1Slot_ = 0, bounds2Slot_ = 0, texelWidthSlot_ = 0;
};

}  // namespace glimmora::posteffect
