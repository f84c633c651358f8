#pragma once
// What the face segmentation answers when nothing was fed for the frame: estimated from the 106
// landmarks of the person on the node's recognition component.
//
//   rectangle  the box of the face outline (landmarks 0-32 closed over the brows' upper edges 42-33),
//              detection pixels, origin top left, y down
//   corners    the rectangle's left top, right top, left bottom and right bottom
//   mask       kFaceMaskSide x kFaceMaskSide pixels over the rectangle, RGBA all equal: 255 inside the
//              outline and 0 outside; a feather radius r > 0 (mask pixels) ramps the inside from 0 at
//              the outline to 255 at r pixels in
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::vision {

inline constexpr int kFaceMaskSide = 64;

struct FaceSegmentEstimate {
  maths::vector2 position;  // left top
  maths::vector2 size;
  std::vector<maths::vector2> outline;  // detection pixels
  // Left top, right top, left bottom, right bottom, x then y.
  std::array<float, 8> Corners() const;
  bool operator==(const FaceSegmentEstimate&) const = default;
};

// Absent when the person is not detected.
std::optional<FaceSegmentEstimate> EstimateFaceSegment(const RecognitionComponent& recognition,
                                                       std::int64_t person);
std::vector<std::uint8_t> FaceMaskPixels(const FaceSegmentEstimate& estimate, double featherRadius);

}  // namespace glimmora::vision
