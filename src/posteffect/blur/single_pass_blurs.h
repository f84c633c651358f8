#pragma once
// Blurs of one pass of one material, their uniforms computed from a few fields and the view size
// (W, H). "median_blur" and "radialblur" live wholly in single_pass_blurs.cpp.
//
// "directionalblur" (310): `angle` (degrees, 0), `blur_length` (10), `stepsize` (1); "BlUR_LENGTH" =
//     floor(|blur_length|), ANGLE = (-cos a, sin a * W / H) * stepsize / 1000 (W / H taken as 1 for a
//     view of no height); written at Initialize, Resizeview and every Process.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class DirectionalBlur : public OnePassEffect {
 public:
  explicit DirectionalBlur(const EffectServices& services);
  void Resizeview(maths::vector2 size) override;
  static float GetRatio(maths::vector2 size) { return size.y == 0 ? 1.0f : size.x / size.y; }

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int lengthSlot_ = 0;
  int angleSlot_ = 0;
  float ratio_ = 1.0f;
  float angle_ = 0.0f;
  float length_ = 10.0f;
  float stepsize_ = 1.0f;
};

}  // namespace glimmora::posteffect
