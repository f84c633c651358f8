/*
 * Tests a point against a polygon by walking its edges from vertex j to vertex i, with j starting
 * at the last vertex to close the outline.
 */
#include "maths/polygon.h"

#include <algorithm>
#include <cmath>

namespace glimmora::maths {

bool InsidePolygon(const std::vector<vector2>& polygon, const vector2& p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const vector2& a = polygon[i];
    const vector2& b = polygon[j];
    // The first test skips horizontal edges, so b.y - a.y is never zero in the division, and
    // counts a vertex shared by two edges consistently.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float DistanceToPolygonEdges(const std::vector<vector2>& polygon, const vector2& p) {
  float best = INFINITY;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const vector2 ab = polygon[i] - polygon[j];
    const float length2 = glm::dot(ab, ab);
    // Repeated points make a zero-length edge, measured as the point itself.
    const float t = length2 > 0 ? std::clamp(glm::dot(p - polygon[j], ab) / length2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(p - (polygon[j] + ab * t)));
  }
  return best;
}

}  // namespace glimmora::maths
