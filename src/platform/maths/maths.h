#pragma once
// The maths module's value types (mathfunction): vector1 to vector4, Quaternion, Color, Matrix33 and
// Matrix44, on glm. Each is a distinct type so that values of the dynamic layer keep their kind.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace glimmora::maths {

struct vector1 {
  float x = 0.0f;
  friend bool operator==(const vector1&, const vector1&) = default;
};
using vector2 = glm::vec2;
using vector3 = glm::vec3;
using vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

using Matrix33 = glm::mat3;
using Matrix44 = glm::mat4;

// Components of the vectors by 1-based position (1 = x ... 4 = w), as exported to native code. A
// position outside 1..VolumeCount reads 0 and writes nothing.
constexpr int VolumeCount(const vector1&) {
  return 1;
}
constexpr int VolumeCount(const vector2&) {
  return 2;
}
constexpr int VolumeCount(const vector3&) {
  return 3;
}
constexpr int VolumeCount(const vector4&) {
  return 4;
}
inline float GetVolume(const vector1& v, int i) {
  return i == 1 ? v.x : 0.0f;
}
inline void SetVolume(vector1& v, int i, float value) {
  if (i == 1) v.x = value;
}
template <class V>
float GetVolume(const V& v, int i) {
  return i >= 1 && i <= VolumeCount(v) ? v[i - 1] : 0.0f;
}
template <class V>
void SetVolume(V& v, int i, float value) {
  if (i >= 1 && i <= VolumeCount(v)) v[i - 1] = value;
}

// The rotation of `angle` radians about `axis` (normalised here; a zero axis gives the identity).
inline Quaternion RotateAxis(const vector3& axis, float angle) {
  const float length = glm::length(axis);
  if (length == 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(angle, axis / length);
}

}  // namespace glimmora::maths
