#include "posteffect/blur/single_pass_blurs.h"

#include <cmath>
#include <iostream>
#include <numbers>
#include <sstream>

#include "posteffect/asset_paths.h"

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
  ratio_ = GetRatio(size);
  UpdateParameters(Host());
}

void DirectionalBlur::UpdateParameters(EffectHost&) {
  const float a = Radians(Kept(Field("angle"), angle_, ScalarOf));
  const float length = Kept(Field("blur_length"), length_, ScalarOf);
  const float step = Kept(Field("stepsize"), stepsize_, ScalarOf) / 1000.0f;
  Write(lengthSlot_, std::floor(std::abs(length)));
  Write(angleSlot_, maths::vector2(-std::cos(a) * step, std::sin(a) * ratio_ * step));
}

MedianBlur::MedianBlur(const EffectServices& services)
    : OnePassEffect(services, {.material = kMedianMaterial,
                               .queue = 310,
                               .mainInput = "_MainTex",
                               .queueField = "",
                               .sizeUniform = "_MainSize"}) {}

void MedianBlur::Prepare(EffectHost& host, maths::vector2) {
  stepSlot_ = Slot(host, "_Step");
  SetField("angle", Number(angle_));
  SetField("length", Number(length_));
  host.RegisterScriptParameter("angle");
  host.RegisterScriptParameter("length");
}

maths::vector2 MedianBlur::_UpdateParameter() {
  const float a = Radians(Kept(Field("angle"), angle_, ScalarOf));
  const float length = Kept(Field("length"), length_, ScalarOf);
  return {std::cos(a) * length, std::sin(a) * length};
}

void MedianBlur::UpdateParameters(EffectHost&) {
  Write(stepSlot_, _UpdateParameter());
}

RadialBlur::RadialBlur(const EffectServices& services)
    : OnePassEffect(services, {kRadialBlurMaterial, 100}) {}

void RadialBlur::Prepare(EffectHost& host, maths::vector2 size) {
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

void RadialBlur::Resizeview(maths::vector2 size) {
  size_ = size;
  std::ostringstream text;
  text << "Resizeview size is: " << size.x << ", " << size.y;
  std::cout << text.str() << std::endl;
}

void RadialBlur::SetBlurCenter(maths::vector2 centre) {
  const maths::vector2 fraction(size_.x != 0 ? centre.x / size_.x : 0.0f,
                                size_.y != 0 ? centre.y / size_.y : 0.0f);
  Write(BLUR_CENTER, fraction);
}

void RadialBlur::SetBlurScale(maths::vector1 scale) {
  Write(BLUR_SCALE, scale.x * 0.00018f);
}

void RadialBlur::UpdateParameters(EffectHost&) {
  SetBlurCenter(Kept(Field("BlurCenter"), centre_, Vector2Of));
  float scale = scale_.x;
  scale_.x = Kept(Field("BlurScale"), scale, ScalarOf);
  SetBlurScale(scale_);
}

}  // namespace glimmora::posteffect
