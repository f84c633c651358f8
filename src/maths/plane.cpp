/*
 * Finds where a ray's line crosses a plane by solving for t in origin + t * direction.
 */
#include "maths/plane.h"

#include <cmath>

namespace glimmora::maths {

std::optional<vector3> Plane::IntersectPoint(const vector3& origin, const vector3& direction) const {
  const float along = glm::dot(direction, normal_);
  const float scale = glm::length(direction) * glm::length(normal_);
  // Scaling by both lengths makes this a limit on the angle's cosine, whatever the vectors'
  // lengths.
  if (!(std::abs(along) > 1e-6f * scale)) return std::nullopt;  // parallel, or a zero vector (NaN-safe)
  const float t = glm::dot(point_ - origin, normal_) / along;
  const vector3 hit = origin + t * direction;
  if (!std::isfinite(hit.x) || !std::isfinite(hit.y) || !std::isfinite(hit.z)) return std::nullopt;
  return hit;
}

}  // namespace glimmora::maths
