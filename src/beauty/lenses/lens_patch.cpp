/*
 * Turns one eye's iris points into the vertices and triangle indices of the lens patch.
 * SelectLensEye cuts the eye out of the flat detection lists, LensEyeOpen judges its flags and
 * LensVertexPositions scales its points about the centre. LensVertexOf is the single mapping from
 * points to vertices; positions and fan both go through it, so they agree on the order.
 */
#include "beauty/lenses/lens_patch.h"

#include <algorithm>

#include "detection/ml/results.h"

namespace glimmora::beauty {
namespace {

constexpr int kCentrePoint = 20;
constexpr int kOutlinePoints = 18;
constexpr float kSeen = 0.5f;

std::array<std::uint16_t, 54> MakeFan() {
  // The outline vertices in the order of the eye points 1 to 18.
  std::array<std::uint16_t, kOutlinePoints> outline{};
  // Points 1 to 18 all have a vertex, so the optional is dereferenced untested; point 19 would be
  // empty.
  for (int point = 1; point <= kOutlinePoints; ++point)
    outline[point - 1] = static_cast<std::uint16_t>(*LensVertexOf(point));
  std::array<std::uint16_t, 54> fan{};
  std::size_t at = 0;
  for (int i = 0; i < kOutlinePoints; ++i) {
    fan[at++] = outline[i];
    // The modulo closes the ring: at i = 17 the next vertex is outline[0], giving the last
    // triangle (1, 0, 2).
    fan[at++] = outline[(i + 1) % kOutlinePoints];
    fan[at++] = kLensCentreVertex;
  }
  return fan;
}

}  // namespace

std::optional<int> LensVertexOf(int eyePoint) {
  if (eyePoint == 1) return 0;
  if (eyePoint >= 2 && eyePoint <= 17) return eyePoint + 1;
  if (eyePoint == 18) return 1;
  if (eyePoint == kCentrePoint) return kLensCentreVertex;
  return std::nullopt;
}

LensVertices LensVertexPositions(const LensEyePoints& eye, double radiusScale) {
  const maths::vector2 c = eye[kCentrePoint - 1];
  LensVertices vertices{};
  for (int point = 1; point <= kLensEyePoints; ++point) {
    const std::optional<int> vertex = LensVertexOf(point);
    if (!vertex) continue;
    const maths::vector2 p = eye[point - 1];
    // With c.x = 0.5, p.x = 0.6 and a scale of 1.5, x becomes 0.65.
    vertices[*vertex] = {static_cast<float>(c.x + (p.x - c.x) * radiusScale),
                         static_cast<float>(c.y + (p.y - c.y) * radiusScale), 1.0f, 1.0f};
  }
  return vertices;
}

const std::array<std::uint16_t, 54>& LensFanIndices() {
  static const std::array<std::uint16_t, 54> fan = MakeFan();
  return fan;
}

bool LensEyeOpen(const LensEyeFlags& flags) {
  const bool centre = flags[kCentrePoint - 1];
  const bool outline =
      std::any_of(flags.begin(), flags.begin() + kOutlinePoints, [](bool seen) { return seen; });
  return centre && outline;
}

std::optional<LensEye> SelectLensEye(std::span<const maths::vector2> points,
                                     std::span<const float> confidences, std::int64_t person, bool rightEye) {
  // Divided as doubles, so an incomplete person is a fraction: 60 points are 1.5 people, and
  // person 2 is refused. This keeps every points[first + i] below in range.
  const double people = static_cast<double>(points.size()) / detection::kIrisPointsPerPerson;
  if (person < 1 || static_cast<double>(person) > people) return std::nullopt;
  const std::size_t first = static_cast<std::size_t>(person - 1) * detection::kIrisPointsPerPerson +
                            (rightEye ? kLensEyePoints : 0);
  LensEye eye{};
  for (std::size_t i = 0; i < kLensEyePoints; ++i) {
    eye.points[i] = points[first + i];
    eye.flags[i] = first + i < confidences.size() && confidences[first + i] >= kSeen;
  }
  return eye;
}

}  // namespace glimmora::beauty
