/*
 * Turns one frame's flat landmark list into the position, direction, radius and scale of a lens.
 * Landmarks are read through LandmarkOf, and an empty result from it makes the calling function
 * return empty as well, so no point is computed from partial data. GetScaleRatios reads angles
 * instead and always returns a value. Nothing is kept between calls.
 */
#include "behaviors/tressel3/liquify_function.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace glimmora::behaviors::tressel3 {
namespace {

// The between-the-eyes point: its landmark, or the eyes' midpoint.
std::optional<glm::dvec2> Between(const LiquifySubject& s, int face, const std::vector<glm::dvec2>& list) {
  if (s.roles.between >= 0) return LandmarkOf(s, face, list, s.roles.between);
  const auto left = LandmarkOf(s, face, list, s.roles.leftEye),
             right = LandmarkOf(s, face, list, s.roles.rightEye);
  if (!left || !right) return std::nullopt;
  return (*left + *right) / 2.0;
}

}  // namespace

std::optional<glm::dvec2> LandmarkOf(const LiquifySubject& subject, int face,
                                     const std::vector<glm::dvec2>& list, int k) {
  // Checking k against num_lmks keeps a read inside its own face: without it, id 110 of human face
  // 0 would return landmark 4 of face 1.
  if (face < 0 || k < 0 || k >= subject.num_lmks) return std::nullopt;
  // For human face 1, landmark 43 is entry 1 * 106 + 43 = 149.
  const std::size_t at = static_cast<std::size_t>(face) * static_cast<std::size_t>(subject.num_lmks) +
                         static_cast<std::size_t>(k);
  if (at >= list.size()) return std::nullopt;
  return list[at];
}

std::optional<glm::dvec2> GetPlaneCoor(const LiquifySubject& s, int face, const std::vector<glm::dvec2>& list,
                                       const glm::dvec2& w) {
  const auto left = LandmarkOf(s, face, list, s.roles.leftEye),
             right = LandmarkOf(s, face, list, s.roles.rightEye);
  const auto between = Between(s, face, list), nose = LandmarkOf(s, face, list, s.roles.nose);
  if (!left || !right || !between || !nose) return std::nullopt;
  const glm::dvec2 dx = *right - *left;
  const double length = glm::length(dx);
  // Written as a negation so that a NaN length is refused too, before the division below.
  if (!(length > 0.0)) return std::nullopt;
  const glm::dvec2 e = (*between - *nose) * 2.6;
  const glm::dvec2 n(-dx.y / length, dx.x / length);
  // Keeping just the part of e perpendicular to the eye line holds the two axes at right angles
  // even when the nose is off-centre. The sign of n cancels out. With eyes at (100, 200) and (200,
  // 200), between (150, 200) and nose (150, 250), dy is (0, -130), and w = (0.5, 0.5) gives (200,
  // 135).
  const glm::dvec2 dy = glm::dot(e, n) * n;
  return *between + w.x * dx + w.y * dy;
}

std::optional<LensFrame> GetFaceDirXAndRadiusRatio(const LiquifySubject& s, int face, double coefX,
                                                   double coefY, double halfWidth, const LandmarkSet& set) {
  const std::vector<glm::dvec2>& list = set.all_lmks;
  const auto left = LandmarkOf(s, face, list, s.roles.leftEye),
             right = LandmarkOf(s, face, list, s.roles.rightEye);
  const auto between = Between(s, face, list), nose = LandmarkOf(s, face, list, s.roles.nose);
  const auto innerLeft = LandmarkOf(s, face, list, s.roles.innerLeft),
             innerRight = LandmarkOf(s, face, list, s.roles.innerRight);
  const auto outerLeft = LandmarkOf(s, face, list, s.roles.outerLeft),
             outerRight = LandmarkOf(s, face, list, s.roles.outerRight);
  if (!left || !right || !between || !nose || !innerLeft || !innerRight || !outerLeft || !outerRight)
    return std::nullopt;
  const glm::dvec2 eyes = *right - *left;
  const double length = glm::length(eyes);
  if (!(length > 0.0) || !(halfWidth > 0.0)) return std::nullopt;
  const double lengthX =
      (glm::length(*innerLeft - *innerRight) + glm::length(*outerLeft - *outerRight)) / 2.0;
  const double lengthY = 2.5 * glm::length(*between - *nose);
  LensFrame frame;
  frame.direction = eyes / length;
  // Flipping y after normalising keeps the length at 1: an eye vector of (30, 40) becomes (0.6,
  // -0.8).
  frame.direction.y = -frame.direction.y;
  // Both axes are divided by the half width, so equal pixel lengths give equal ratios: 120 pixels
  // with a coefficient of 0.5 and a half width of 300 give 0.2.
  frame.radiusRatio = glm::dvec2(lengthX * coefX, lengthY * coefY) / halfWidth;
  return frame;
}

glm::dvec2 GetScaleRatios(const LiquifySubject& s, int face, double intensityX, double intensityY,
                          const LandmarkSet& set) {
  double f = 1.0;
  if (s.name == "human") {
    // Each face has three angles and the roll is the middle one, so face 1 reads entry 4. A
    // missing entry counts as roll 0, which leaves the full intensity.
    const std::size_t at = 3 * static_cast<std::size_t>(face) + 1;
    const double roll = face >= 0 && at < set.all_pry.size() ? set.all_pry[at] : 0.0;
    f = std::cos(roll * std::numbers::pi / 180.0);
  }
  // An intensity of 1 stays 1 at every roll; 1.5 at a roll of 60 degrees becomes 1.25.
  return {1.0 + (intensityX - 1.0) * f, 1.0 + (intensityY - 1.0) * f};
}

std::optional<glm::dvec2> GetBarycentricCoor(const LiquifySubject& s, int face,
                                             const std::vector<glm::dvec2>& list,
                                             const std::array<int, 3>& triangle,
                                             const std::array<double, 3>& weights) {
  glm::dvec2 point(0.0);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto l = LandmarkOf(s, face, list, triangle[i]);
    if (!l) return std::nullopt;
    // Weights 0.5, 0.25, 0.25 over (0, 0), (100, 0), (0, 200) give (25, 50). Weights that do not
    // sum to 1 also scale the result relative to the picture's origin.
    point += weights[i] * *l;
  }
  return point;
}

}  // namespace glimmora::behaviors::tressel3
