#pragma once
// OutlineLists: the per-face uniform lists of the face's outline that both landmark lifts (the
// single-pass lift and the micro-shaping lift) send, each face's entries together, taken before the
// landmarks move: the contour's left half (landmarks 1 to 16) and right half (33 down to 18), the
// chin tip (17) and the face's box.
#include <span>

#include "facelift/landmarks.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

struct OutlineLists {
  maths::vector2array leftPts, rightPts, chin;
  // (min x, max x, min y, max y) of the box points, each side widened by a quarter of the box.
  maths::vector4array facesBox;
  int faces = 0;

  // Appends one face's contour halves, chin tip and box (of `boxPoints`), and counts the face. The
  // list holds at least the 33 contour landmarks.
  void AppendOutline(const LandmarkList& keypoints, std::span<const Point> boxPoints);
};

}  // namespace glimmora::facelift
