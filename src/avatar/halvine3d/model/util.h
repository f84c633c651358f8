#pragma once
// Util, the avatar model's utilities.
//
// ConstractRotationFromVector(N, T): the frame of a body from its hip line N and its torso direction
// T, as the 3 × 3 matrix whose rows are N', T and B (row-vector convention, maths/row_products.h):
// B = unit(N × T) and N' = unit(T × B), N itself standing for N' when N·T is exactly 0. T keeps the
// length it was given. None when N and T are parallel or either is (nearly) zero: no frame exists.
#include <cmath>
#include <optional>

#include "maths/maths.h"

namespace glimmora::avatar::halvine3d {

struct Util {
  static std::optional<maths::Matrix33> ConstractRotationFromVector(const maths::vector3& VectorN,
                                                                    const maths::vector3& VectorT);
};

// The unit vector along v, or none when v is shorter than 1e-6 (or not finite). Inline: the pose takes
// a few dozen a frame.
inline std::optional<maths::vector3> UnitOrNone(const maths::vector3& v) {
  const float length = glm::length(v);
  if (!(length >= 1e-6f) || !std::isfinite(length)) return std::nullopt;
  return v / length;
}

}  // namespace glimmora::avatar::halvine3d
