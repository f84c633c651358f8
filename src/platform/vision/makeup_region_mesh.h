#pragma once
// The face-mesh regions a makeup layer paints, built over the 106 landmarks of one face (points
// counted from 0, detection pixels, origin top left, y down):
//
//   full face    the outline 0-32 closed over the brows' upper edges (42-33), a fan from nose 46
//   cheek        two patches: 2-9, 84, 82, 56, 57, 52 on the first side and 30-23, 90, 83, 63, 62, 61
//                on the other, each a fan from its mean point
//   eye          the eye contour (52, 53, 72, 54, 55, 56, 73, 57 / 58, 59, 75, 60, 61, 62, 76, 63)
//                pushed out 1.8 times from the pupil (104 / 105), a fan from the pupil
//   brow         the brow loop 33-37, 67-64 / 38-42, 71-68, a fan from its mean point
//   lashes       the band between the eye contour and the contour pushed out 1.3 times
//   lips         the band between the outer lip line 84-95 and the inner 96-103 (both from the
//                first corner, 84 and 96)
// A band joins two closed lines, each point to the nearest place along the other by the share of
// the line walked.
//   iris         a 16-sided disc about the pupil, radius half the eye's opening (72-73 / 75-76)
//
// Each region comes as its points and triangles (indices from 0).
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::vision {

struct RegionMesh {
  std::vector<maths::vector2> points;  // detection pixels
  std::vector<std::uint32_t> triangles;
};

// The region's mesh over the landmarks (at least 106), or absent for a region that is not a face-mesh
// id of RecognitionComponent.
std::optional<RegionMesh> MakeupRegionMesh(std::int64_t faceMeshType,
                                           const std::vector<maths::vector2>& landmarks);

}  // namespace glimmora::vision
