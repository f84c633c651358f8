#pragma once
// A plane through a point with a normal, and where a ray meets it.
#include <optional>

#include "maths/maths.h"

namespace glimmora::maths {

class Plane {
 public:
  // The normal need not be of unit length; a zero normal makes a plane that no ray meets.
  Plane(const vector3& point, const vector3& normal) : point_(point), normal_(normal) {}

  // The point where the ray from `origin` along `direction` (either way along its line) meets the
  // plane; nothing for a ray parallel to it (or lying in it) and for a zero normal or direction.
  std::optional<vector3> IntersectPoint(const vector3& origin, const vector3& direction) const;

  const vector3& GetPoint() const { return point_; }
  const vector3& GetNormal() const { return normal_; }

 private:
  vector3 point_;
  vector3 normal_;
};

}  // namespace glimmora::maths
