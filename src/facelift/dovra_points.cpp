/*
 * Assembles the point lists for one face and later cuts a warped list back into its parts. Both
 * directions rely on one order, extra points before forehead points, and both give empty lists for
 * fewer than 106 landmarks.
 */
#include "facelift/dovra_points.h"

namespace glimmora::facelift {

DovraPoints BuildDovraPoints(const LandmarkList& landmarks, const LandmarkList& extra,
                             const LandmarkList& forehead) {
  DovraPoints points;
  if (landmarks.size() < kLandmarkCount) return points;
  const bool hasForehead = forehead.size() == kForeheadCount;
  points.keypoints.assign(landmarks.begin(), landmarks.begin() + kLandmarkCount);
  if (extra.size() == kExtraCount) {
    // Copied before the loop below overwrites the mouth in keypoints and before the forehead is
    // appended there; any later, the combined list would lose the detected mouth.
    points.extrapoints = points.keypoints;
    points.extrapoints.insert(points.extrapoints.end(), extra.begin(), extra.end());
    if (hasForehead) points.extrapoints.insert(points.extrapoints.end(), forehead.begin(), forehead.end());
    for (const auto& [landmark, fromExtra] : kMouthFromExtra)
      points.keypoints[static_cast<std::size_t>(landmark)] = extra[static_cast<std::size_t>(fromExtra)];
  }
  if (hasForehead) points.keypoints.insert(points.keypoints.end(), forehead.begin(), forehead.end());
  return points;
}

SplitPoints SplitWarped(const LandmarkList& warped) {
  SplitPoints split;
  const auto slice = [&](std::size_t from, std::size_t count) {
    return LandmarkList(warped.begin() + static_cast<std::ptrdiff_t>(from),
                        warped.begin() + static_cast<std::ptrdiff_t>(from + count));
  };
  if (warped.size() < kLandmarkCount) return split;
  split.landmarks = slice(0, kLandmarkCount);
  if (HasExtraPoints(warped.size())) split.extra = slice(kLandmarkCount, kExtraCount);
  if (HasForeheadPoints(warped.size())) {
    // The forehead starts at 106 + 134 = 240 when extra points precede it, and at 106 otherwise.
    const std::size_t at = HasExtraPoints(warped.size()) ? kLandmarkCount + kExtraCount : kLandmarkCount;
    split.forehead = slice(at, kForeheadCount);
  }
  return split;
}

}  // namespace glimmora::facelift
