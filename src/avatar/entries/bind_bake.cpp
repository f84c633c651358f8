/*
 * Computes the soft-body bind data from plain arrays, in three independent functions without
 * shared state: a neighbour and tangent for each vertex, the vertex nearest to a point, and an
 * anchor strength from a colour.
 */
#include "avatar/entries/bind_bake.h"

#include <algorithm>
#include <cmath>

namespace glimmora::avatar::entries {

NeighbourChoice ChooseNeighbours(const std::vector<maths::vector3>& positions,
                                 const std::vector<maths::vector3>& normals,
                                 const std::vector<std::uint32_t>& indices) {
  const std::size_t count = positions.size();
  NeighbourChoice out;
  out.tangents.assign(count, maths::vector3(0.0f, 0.0f, 1.0f));
  out.neighbours.resize(count);
  for (std::size_t v = 0; v < count; ++v) out.neighbours[v] = static_cast<int>(v);
  out.deviations.assign(count, 0.0);
  std::vector<bool> chosen(count, false);
  const auto weigh = [&](std::uint32_t v, std::uint32_t n) {
    const maths::vector3 e = positions[n] - positions[v];
    // A vertex without a normal gets a zero one, whose length fails the test below, so its pairs
    // are passed over.
    const maths::vector3& normal = v < normals.size() ? normals[v] : maths::vector3(0.0f);
    const maths::vector3 z = glm::cross(normal, e);
    const double edge = glm::length(e), across = glm::length(normal), length = glm::length(z);
    // Written as negated comparisons so that NaN lengths are rejected too.
    if (!(edge > 0.0) || !(across > 0.0) || !(length > 0.0)) return;
    const double s = std::clamp(length / (edge * across), -1.0, 1.0);
    const double d = std::abs(std::asin(s) - kBakePi / 2.0);
    // For normal (0, 1, 0), edge (1, 1, 0) deviates by about 0.785 and edge (1, 0, 0) by about 0,
    // so the second replaces the first and the tangent becomes (0, 0, -1).
    if (chosen[v] && !(d < out.deviations[v])) return;
    chosen[v] = true;
    out.neighbours[v] = static_cast<int>(n);
    out.tangents[v] = z / static_cast<float>(length);
    out.deviations[v] = d;
  };
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    weigh(a, b);
    weigh(b, c);
    weigh(c, b);
  }
  return out;
}

std::optional<NearestVertex> FindNearestVertex(const std::vector<maths::vector3>& positions,
                                               const maths::vector3& point) {
  std::optional<NearestVertex> nearest;
  float best = kNearestStart;
  for (std::size_t v = 0; v < positions.size(); ++v) {
    const float distance = glm::distance(positions[v], point);
    // The strict comparison keeps the lowest index among equal distances.
    if (distance < best) {
      best = distance;
      nearest = NearestVertex{static_cast<int>(v), distance};
    }
  }
  return nearest;
}

// Red 122 gives 0.953 and anchors, red 121 gives 0.945 and does not. With red 128, green 64 yields
// 0.05 and green 128 yields 1; a green above 128 gives more than 1, as nothing clamps it.
std::optional<double> AnchorStrength(double red, double green) {
  const double r = red / 128.0, g = green / 128.0;
  if (!(r > 0.95)) return std::nullopt;
  if (g >= 0.8) return g;
  if (g >= 0.4) return 0.05;
  return 0.001;
}

}  // namespace glimmora::avatar::entries
