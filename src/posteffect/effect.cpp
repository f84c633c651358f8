/*
 * Gives an effect its host and reads field values as one fixed kind each. The readers answer
 * nothing for any other kind, which lets the caller tell a bad value from a real zero.
 */
#include "posteffect/effect.h"

namespace glimmora::posteffect {

std::optional<int> Effect::Initialize(gpu::PostEffectHost& host, maths::vector2 size) {
  // The host has to exist before the effect's own Initialize runs, which creates resources through
  // it; Host() dereferences it unchecked.
  host_.emplace(host, services_.entity, services_.resources, services_.materials);
  return Initialize(*host_, size);
}

std::optional<float> ScalarOf(const value::Value& value) {
  if (const auto* one = value.as<maths::vector1>()) return one->x;
  if (value.isNumeric()) return static_cast<float>(*value.asNumber());
  return std::nullopt;
}

std::optional<maths::vector2> Vector2Of(const value::Value& value) {
  if (const auto* two = value.as<maths::vector2>()) return *two;
  return std::nullopt;
}

std::optional<maths::vector3> Vector3Of(const value::Value& value) {
  if (const auto* three = value.as<maths::vector3>()) return *three;
  return std::nullopt;
}

std::optional<bool> BoolOf(const value::Value& value) {
  if (const bool* flag = value.as<bool>()) return *flag;
  return std::nullopt;
}

std::optional<maths::vector4> Vector4Of(const value::Value& value) {
  if (const auto* four = value.as<maths::vector4>()) return *four;
  return std::nullopt;
}

}  // namespace glimmora::posteffect
