/*
 * Copies one face's contour points and box to the end of the uniform lists and counts the face.
 */
#include "facelift/outline_lists.h"

#include "facelift/single_pass_lift.h"

namespace glimmora::facelift {
namespace {

constexpr float kBoxMargin = 0.25f;
constexpr std::size_t kContourHalf = 16, kChinTip = 16, kContourLast = 32;

}  // namespace

void OutlineLists::AppendOutline(const LandmarkList& keypoints, std::span<const Point> boxPoints) {
  for (std::size_t i = 0; i < kContourHalf; ++i) leftPts.PushBack(keypoints[i]);
  // Index 32 down to 17, so both halves run towards the chin and have 16 points.
  for (std::size_t i = kContourLast; i > kChinTip; --i) rightPts.PushBack(keypoints[i]);
  chin.PushBack(keypoints[kChinTip]);
  facesBox.PushBack(single_pass::GetBoundingBox(boxPoints, kBoxMargin));
  ++faces;
}

}  // namespace glimmora::facelift
