#pragma once
// Blurs of one pass of one material, their uniforms computed from a few fields and the view size
// (W, H):
//
// "directionalblur" (310): `angle` (degrees, 0), `blur_length` (10), `stepsize` (1); "BlUR_LENGTH" =
//     floor(|blur_length|), ANGLE = (-cos a, sin a * W / H) * stepsize / 1000 (W / H taken as 1 for a
//     view of no height); written at Initialize, Resizeview and every Process.
// "median_blur" (310, no queue field): `angle` (degrees, 0), `length` (0); "_Step" = (cos a, sin a) *
//     length every Process, "_MainSize" = (W, H), the picture into "_MainTex".
// "radialblur" (100) and "radialblur_alpha": `BlurScale` (vector1, 0) and `BlurCenter` (vector2, in
//     pixels, the middle of the first view); "UNIFORM_BLUR_CENTER" = BlurCenter / (W, H),
//     "UNIFORM_BLUR_SCALE" = BlurScale * 0.00018, every Process; POST_EFFECT_ALPHA 1.0 (0.0 in the
//     variant).
#include "posteffect/tone/alpha_variant.h"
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

class MedianBlur : public OnePassEffect {
 public:
  explicit MedianBlur(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  maths::vector2 _UpdateParameter();

  int stepSlot_ = 0;
  float angle_ = 0.0f;
  float length_ = 0.0f;
};

class RadialBlur : public OnePassEffect {
 public:
  explicit RadialBlur(const EffectServices& services);
  void Resizeview(maths::vector2 size) override;

  void SetBlurCenter(maths::vector2 centre);
  void SetBlurScale(maths::vector1 scale);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int BLUR_CENTER = 0;
  int BLUR_SCALE = 0;
  maths::vector2 size_{0.0f, 0.0f};
  maths::vector2 centre_{0.0f, 0.0f};
  maths::vector1 scale_{0.0f};
};

using RadialBlurAlpha = AlphaVariant<RadialBlur>;

}  // namespace glimmora::posteffect
