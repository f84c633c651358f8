/*
 * Turns two eye landmarks into a unit direction, and a head's yaw into a fading factor.
 */
#include "facelift/face_direction.h"

#include <algorithm>
#include <cmath>

namespace glimmora::facelift {

Point FaceDirection(const LandmarkList& keypoints, float aspect_ratio) {
  const auto left = IndexIn(keypoints.size(), LandmarkId(74));
  const auto right = IndexIn(keypoints.size(), LandmarkId(77));
  if (!left || !right) return Point(1.0f, 0.0f);
  Point v = keypoints[*left] - keypoints[*right];
  v.y *= aspect_ratio;
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // The negated comparison also catches a NaN length.
  if (!(length > 0.0f) || !std::isfinite(length)) return Point(1.0f, 0.0f);
  return v / length;
}

float SideFaceRate(float yaw, float falloff) {
  if (!(falloff > 0.0f)) return yaw == 0.0f ? 1.0f : 0.0f;
  // With a fall-off of 60, a yaw of -15 gives 0.75.
  return std::max(0.0f, 1.0f - std::abs(yaw) / falloff);
}

}  // namespace glimmora::facelift
