/*
 * Turns a few published fields into the uniforms of blurs that each draw with one material.
 * Prepare makes the parameter slots and publishes the member defaults as fields; UpdateParameters
 * reads the fields back through Kept, passing the current value along, and writes the derived
 * uniforms. View-dependent values are cached at Prepare and Resizeview, so the slots and the size
 * must be in place before an update.
 */
#include "posteffect/blur/single_pass_blurs.h"

#include <cmath>
#include <iostream>
#include <numbers>
#include <sstream>

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/registered_effects.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

namespace {

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

value::Value Number(float x) {
  return value::Value::number(x);
}

}  // namespace

DirectionalBlur::DirectionalBlur(const EffectServices& services)
    : OnePassEffect(services, {kDirectionalBlurMaterial, 310}) {}

void DirectionalBlur::Prepare(EffectHost& host, maths::vector2 size) {
  lengthSlot_ = Slot(host, "BlUR_LENGTH");
  angleSlot_ = Slot(host, "ANGLE");
  ratio_ = GetRatio(size);
  SetField("angle", Number(angle_));
  SetField("blur_length", Number(length_));
  SetField("stepsize", Number(stepsize_));
  for (const char* field : {"angle", "blur_length", "stepsize"}) host.RegisterScriptParameter(field);
}

void DirectionalBlur::Resizeview(maths::vector2 size) {
  // The ratio has to be refreshed first, because UpdateParameters multiplies the y component of
  // the angle vector by it.
  ratio_ = GetRatio(size);
  UpdateParameters(Host());
}

// With the defaults the step is 1 / 1000 = 0.001 and the angle vector is (-0.001, 0). At 90
// degrees in a 1920 x 1080 view it is about (0, 0.00178).
void DirectionalBlur::UpdateParameters(EffectHost&) {
  const float a = Radians(Kept(Field("angle"), angle_, ScalarOf));
  const float length = Kept(Field("blur_length"), length_, ScalarOf);
  const float step = Kept(Field("stepsize"), stepsize_, ScalarOf) / 1000.0f;
  // The sign is dropped before rounding down, so -2.5 gives 2 rather than 3.
  Write(lengthSlot_, std::floor(std::abs(length)));
  // Taken as fractions of the view, the ratio makes both axes cover the same pixel distance: at
  // 1920 x 1080, 0.001 across and 0.00178 down are both about 1.92 pixels.
  Write(angleSlot_, maths::vector2(-std::cos(a) * step, std::sin(a) * ratio_ * step));
}

namespace {

// "median_blur" (310, no queue field): `angle` (degrees, 0), `length` (0); "_Step" = (cos a, sin a) *
// length every Process, "_MainSize" = (W, H), the picture into "_MainTex".
class MedianBlur : public OnePassEffect {
 public:
  explicit MedianBlur(const EffectServices& services)
      : OnePassEffect(services, {.material = kMedianMaterial,
                                 .queue = 310,
                                 .mainInput = "_MainTex",
                                 .queueField = "",
                                 .sizeUniform = "_MainSize"}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    stepSlot_ = Slot(host, "_Step");
    SetField("angle", Number(angle_));
    SetField("length", Number(length_));
    host.RegisterScriptParameter("angle");
    host.RegisterScriptParameter("length");
  }

  void UpdateParameters(EffectHost&) override { Write(stepSlot_, _UpdateParameter()); }

 private:
  // An angle of 90 and a length of 5 give about (0, 5). A length of 0 gives a zero vector at any
  // angle, and a negative length reverses the direction.
  maths::vector2 _UpdateParameter() {
    const float a = Radians(Kept(Field("angle"), angle_, ScalarOf));
    const float length = Kept(Field("length"), length_, ScalarOf);
    return {std::cos(a) * length, std::sin(a) * length};
  }

  int stepSlot_ = 0;
  float angle_ = 0.0f;
  float length_ = 0.0f;
};

// "radialblur" (100) and "radialblur_alpha": `BlurScale` (vector1, 0) and `BlurCenter` (vector2, in
// pixels, the middle of the first view); "UNIFORM_BLUR_CENTER" = BlurCenter / (W, H),
// "UNIFORM_BLUR_SCALE" = BlurScale * 0.00018, every Process; POST_EFFECT_ALPHA 1.0 (0.0 in the
// variant).
class RadialBlur : public OnePassEffect {
 public:
  explicit RadialBlur(const EffectServices& services) : OnePassEffect(services, {kRadialBlurMaterial, 100}) {}

  void Resizeview(maths::vector2 size) override {
    // Only the size is stored; the next UpdateParameters recomputes the centre fraction from it.
    // The field stays in pixels, so a centre of (960, 540) is (0.5, 0.5) at 1920 x 1080 but (0.75,
    // 0.75) at 1280 x 720.
    size_ = size;
    std::ostringstream text;
    text << "Resizeview size is: " << size.x << ", " << size.y;
    std::cout << text.str() << std::endl;
  }

  void SetBlurCenter(maths::vector2 centre) {
    // A side of zero yields 0 for that axis instead of a division by zero.
    const maths::vector2 fraction(size_.x != 0 ? centre.x / size_.x : 0.0f,
                                  size_.y != 0 ? centre.y / size_.y : 0.0f);
    Write(BLUR_CENTER, fraction);
  }

  void SetBlurScale(maths::vector1 scale) { Write(BLUR_SCALE, scale.x * 0.00018f); }

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override {
    size_ = size;
    centre_ = size * 0.5f;
    scale_ = maths::vector1{0.0f};
    BLUR_CENTER = Slot(host, "UNIFORM_BLUR_CENTER");
    BLUR_SCALE = Slot(host, "UNIFORM_BLUR_SCALE");
    Write(PostEffectAlphaSlot(host), 1.0f);
    SetField("BlurScale", value::Value(scale_));
    SetField("BlurCenter", value::Value(centre_));
    host.RegisterScriptParameter("BlurScale");
    host.RegisterScriptParameter("BlurCenter");
  }

  void UpdateParameters(EffectHost&) override {
    SetBlurCenter(Kept(Field("BlurCenter"), centre_, Vector2Of));
    // The field is published as a vector1 but read through ScalarOf, so a plain float carries the
    // current value in and the result is stored back for the next call.
    float scale = scale_.x;
    scale_.x = Kept(Field("BlurScale"), scale, ScalarOf);
    SetBlurScale(scale_);
  }

 private:
  int BLUR_CENTER = 0;
  int BLUR_SCALE = 0;
  maths::vector2 size_{0.0f, 0.0f};
  maths::vector2 centre_{0.0f, 0.0f};
  maths::vector1 scale_{0.0f};
};

}  // namespace

void AddMedianBlur(EffectRegistrar& effects) {
  effects.Add<MedianBlur>("median_blur");
}

void AddRadialBlur(EffectRegistrar& effects) {
  effects.AddWithAlpha<RadialBlur>("radialblur");
}

}  // namespace glimmora::posteffect
