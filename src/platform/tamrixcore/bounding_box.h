#pragma once
// An axis-aligned box; empty until a point is added.
#include <algorithm>

#include "maths/maths.h"

namespace glimmora::tamrixcore {

struct BoundingBox {
  maths::vector3 min{0.0f}, max{0.0f};
  bool empty = true;

  void Add(const maths::vector3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  maths::vector3 HalfExtent() const { return empty ? maths::vector3(0.0f) : (max - min) * 0.5f; }
  maths::vector3 Center() const { return empty ? maths::vector3(0.0f) : (max + min) * 0.5f; }
  // The box of this box's corners moved by the matrix.
  BoundingBox Transformed(const maths::Matrix44& m) const {
    BoundingBox out;
    if (empty) return out;
    for (int i = 0; i < 8; ++i) {
      const maths::vector3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
      out.Add(maths::vector3(m * maths::vector4(c, 1.0f)));
    }
    return out;
  }
};

}  // namespace glimmora::tamrixcore
