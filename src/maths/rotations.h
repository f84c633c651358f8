#pragma once
// Rotation helpers of the maths module (Mathutility and Quaternion), shared by the behaviours and the
// node library's quaternion operations:
//   RotateXYZ(angles)   the rotation of angles (x, y, z) in radians: YawPitchRoll(y, x, z), so roll
//                       about z first, then x, then y;
//   ToEulerAngle(q)     the angles (x, y, z) that RotateXYZ turns back into q (x within ±π/2; at
//                       x = ±π/2 the whole turn about the vertical goes to y and z is 0);
//   AxisToAxis(a, b)    the shortest rotation that turns direction a onto direction b (both
//                       normalised here; a zero direction, or two equal ones, give the identity; two
//                       opposite ones a half turn about an axis perpendicular to a);
//   Slerp(a, b, t)      spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
#include <algorithm>
#include <cmath>

#include "maths/maths.h"
#include "maths/yaw_pitch_roll.h"

namespace glimmora::maths {

inline Quaternion RotateXYZ(const vector3& angles) {
  return YawPitchRoll(angles.y, angles.x, angles.z);
}

inline vector3 ToEulerAngle(const Quaternion& q) {
  // The rotation matrix of Ry(y) Rx(x) Rz(z), read by (row, column): m[column][row] in glm.
  const Matrix33 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  if (std::abs(sinX) > 0.99999f) return vector3(x, std::atan2(-m[0][2], m[0][0]), 0.0f);
  return vector3(x, std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1]));
}

inline Quaternion AxisToAxis(const vector3& from, const vector3& to) {
  const float lengthFrom = glm::length(from), lengthTo = glm::length(to);
  const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
  if (lengthFrom == 0.0f || lengthTo == 0.0f) return identity;
  const vector3 a = from / lengthFrom, b = to / lengthTo;
  const float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    vector3 axis = glm::cross(vector3(1.0f, 0.0f, 0.0f), a);
    if (glm::length(axis) < 1e-3f) axis = glm::cross(vector3(0.0f, 1.0f, 0.0f), a);
    axis = glm::normalize(axis);
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  const vector3 axis = glm::cross(a, b);
  return glm::normalize(Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, t);
}

}  // namespace glimmora::maths
