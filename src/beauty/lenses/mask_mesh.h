#pragma once
// The eye-opening mask of up to three faces: one mesh of three face blocks, built once and then
// moved per frame from the landmark arrays (pixels, origin top left, face after face).
//
//   Desktop and editor  16 points a face from the 106-landmark array (positions 53, 54, 73, 55, 56,
//                       57, 74, 58 of one eye, 62, 61, 76, 60, 59, 64, 77, 63 of the other, counted
//                       from 1 within the face's block), triangles Eyes16Index: 48 vertices.
//   Phone               44 points a face, positions 1 to 44 of the face's 134-point block of the
//                       extra landmarks, triangles Eyes44Index: 132 vertices.
//
// A point becomes (x / w * 2 - 1, 1 - y / h * 2, 0, 1). A face whose block the array does not hold
// whole has all its vertices on one point outside the view (kAbsentMaskPoint): its triangles cover
// nothing, and nothing past the end of an array is read.
#include <cstdint>
#include <span>
#include <vector>

#include "beauty/lenses/lens_platform.h"
#include "maths/maths.h"

namespace glimmora::beauty {

inline constexpr int kMaskFaces = 3;
inline constexpr maths::vector4 kAbsentMaskPoint{-2.0f, -2.0f, 0.0f, 1.0f};

struct MaskLayout {
  int blockSize;                   // landmarks per face in the array the points come from
  std::span<const int> positions;  // within a block, counted from 1
  int pointsPerFace() const { return static_cast<int>(positions.size()); }
  int vertexCount() const { return pointsPerFace() * kMaskFaces; }
};

// The phone layout on a phone; the 106-landmark layout everywhere else.
MaskLayout MaskLayoutFor(LensPlatform platform);
// The triangle list of the three faces, each face's indices offset by its block of vertices.
std::vector<std::uint16_t> MaskIndices(LensPlatform platform);
std::vector<maths::vector4> MaskPositions(const MaskLayout& layout, std::span<const maths::vector2> landmarks,
                                          float width, float height);

}  // namespace glimmora::beauty
