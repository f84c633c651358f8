#pragma once
// The maths module's value types (mathfunction): vector1 to vector4, Quaternion, Color, Matrix33 and
// Matrix44, on glm. Each is a distinct type so that values of the dynamic layer keep their kind.
//
// Conventions, fixed here once for every caller (blueprint nodes, scripts, effects):
// - Angles are radians. Every operation answers a new value and leaves its operands unchanged.
// - Vector equality (==) is exact, component by component: no tolerance.
// - Quaternion product a * b applies b first, then a (a rotation after b). Operands keep pin order.
// - A vector3 "times" a quaternion (Rotated) is the vector rotated by the quaternion.
// - A vector4 times a Matrix44 (RowTimes) is the row-vector product: component i is the dot product of
//   the vector with column i of the matrix.
// - RotateAxis normalises its axis; a zero axis gives the identity.
// - YawPitchRoll (yaw_pitch_roll.h) applies roll (about z) first, then pitch (about x), then yaw
//   (about y).
// - Direction2Euler answers (pitch, yaw, 0): the angles with which YawPitchRoll(yaw, pitch, 0) turns
//   the forward axis +z onto the direction; a zero direction answers (0, 0, 0).
#include <cmath>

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

// The vector rotated by the quaternion.
inline vector3 Rotated(const vector3& v, const Quaternion& q) {
  return q * v;
}

// The rotation of b followed by that of a.
inline Quaternion Product(const Quaternion& a, const Quaternion& b) {
  return a * b;
}

// The row-vector product v M.
inline vector4 RowTimes(const vector4& v, const Matrix44& m) {
  return v * m;
}

inline Matrix44 Inverse(const Matrix44& m) {
  return glm::inverse(m);
}

// Euler angles (x = pitch, y = yaw, z = roll = 0) of a direction, in radians.
inline vector3 Direction2Euler(const vector3& direction) {
  const float length = glm::length(direction);
  if (length == 0.0f) return vector3(0.0f);
  const vector3 d = direction / length;
  const float yaw = std::atan2(d.x, d.z);
  const float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
  return vector3(pitch, yaw, 0.0f);
}

}  // namespace glimmora::maths
