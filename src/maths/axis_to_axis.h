#pragma once
// AxisToAxis: the shortest rotation that turns the direction `from` onto the direction `to` (both
// normalised first). Opposite directions turn half a circle about an axis at right angles to `from`;
// a zero direction gives the identity.
#include <cmath>

#include "maths/maths.h"

namespace glimmora::maths {

inline Quaternion AxisToAxis(const vector3& from, const vector3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf <= 0.0f || lt <= 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const vector3 a = from / lf, b = to / lt;
  const float cosine = glm::dot(a, b);
  if (cosine < -0.999999f) {
    vector3 axis = glm::cross(vector3(1.0f, 0.0f, 0.0f), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(vector3(0.0f, 1.0f, 0.0f), a);
    return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
  }
  const vector3 axis = glm::cross(a, b);
  const float s = std::sqrt((1.0f + cosine) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

}  // namespace glimmora::maths
