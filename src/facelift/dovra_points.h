#pragma once
// The point lists the four-type face lift builds for one face, and how a warped list splits back
// into the face record's three lists.
//
// - keypoints: the 106 landmarks; when the combined list holds the extra points, the mouth landmarks
//   84 to 103 are taken from the extra points' finer mouth (kMouthFromExtra); then the forehead
//   points, when the face has all 23 (106 or 129 entries). The modules draw from it.
// - extrapoints, the combined list: with exactly 134 extra points, the landmarks as detected, the
//   extra points, then the forehead points (240 or 263 entries). The landmark warp runs on it when it
//   holds the extra points, so the written-back mouth is the detected one moved. A face without a
//   complete extra list has no combined list (empty).
#include <array>
#include <utility>

#include "facelift/landmarks.h"

namespace glimmora::facelift {

// {landmark id, extra id}: mouth landmark from extra point.
inline constexpr std::array<std::pair<int, int>, 20> kMouthFromExtra{{
    {84, 70},  {85, 73},  {86, 76},   {87, 78},   {88, 80},   {89, 83},   {90, 86},
    {91, 130}, {92, 128}, {93, 126},  {94, 124},  {95, 122},  {96, 87},   {97, 92},
    {98, 95},  {99, 98},  {100, 103}, {101, 114}, {102, 111}, {103, 108},
}};

struct DovraPoints {
  LandmarkList keypoints;
  LandmarkList extrapoints;
  // The list the landmark warp runs on: the combined list when it holds the extra points.
  const LandmarkList& WarpList() const { return extrapoints.size() >= 240 ? extrapoints : keypoints; }
};

DovraPoints BuildDovraPoints(const LandmarkList& landmarks, const LandmarkList& extra,
                             const LandmarkList& forehead);

// A warped list split by its layout; a list the layout lacks is empty.
struct SplitPoints {
  LandmarkList landmarks, extra, forehead;
};
SplitPoints SplitWarped(const LandmarkList& warped);

}  // namespace glimmora::facelift
