#pragma once
// defined: the face morph's vocabulary. The morph mesh lays 169 points over a face image: its 106
// face landmarks (0-105, in the order of the face record's 106-point scheme), its 23 forehead points
// (106-128, from beside contour point 32 over the brows to beside contour point 0) and 40 points on
// the image's frame (129-168). One fixed table of 258 triangles joins them; moving the points while
// each keeps its texture coordinate warps the image, and drawing two images on meshes interpolated
// between their faces morphs one into the other.
//
// Landmark list of one image: 258 numbers, x and y in pixels of that image for the 106 landmarks and
// then the 23 forehead points; the axes are those of the image's texture coordinates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "maths/maths.h"

namespace glimmora::avatar::facemorph::defined {

inline constexpr int NUM_FACE_LAMDMARK = 106;
inline constexpr int NUM_FOREHEAD_LANDMARK = 23;
inline constexpr int NUM_BORDER_POINTS = 40;
inline constexpr int NUM_DELAUNAY_POINTS = 169;
static_assert(NUM_DELAUNAY_POINTS == NUM_FACE_LAMDMARK + NUM_FOREHEAD_LANDMARK + NUM_BORDER_POINTS);
// Numbers in one image's landmark list.
inline constexpr std::size_t NUM_LANDMARK_VALUES = (NUM_FACE_LAMDMARK + NUM_FOREHEAD_LANDMARK) * 2;

// Slot of the picture a transition starts from, and of the one it ends on.
enum : int { SOURCE = 1, TARGET = 2 };
// Camera and node sequence of the morph output; the two warp slots draw at SEQUENCE + SOURCE and
// SEQUENCE + TARGET, before it.
inline constexpr int SEQUENCE = -3000;
inline constexpr int DEFAULT_FRAME_WIDTH = 480;
inline constexpr int DEFAULT_FRAME_HEIGHT = 640;

// The triangle table: point numbers counted from 0, three to a triangle, drawn as a triangle list of
// 16-bit indices. Block 1 (142 triangles) covers the face landmarks 0-103 alone, the mouth opening
// filled; block 2 (116) joins the face's outline to the forehead and frame points. The even contour
// points 2-30 and points 74, 77, 104 and 105 are in no triangle (their vertices still exist). Written
// by tools/authoring/morph_triangles.py, which checks the sheet's properties: one connected sheet
// over the whole image rectangle, the 40 frame edges its only open ones, every triangle wound with a
// negative signed area (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1) in pixels of a face in its image.
inline constexpr std::size_t kDelaunayIndexCount = 774;
const std::array<std::uint16_t, kDelaunayIndexCount>& DELAUNAY_INDICE_WITH_MOUTH();

// The 40 frame points of a w x h image: the points of the 11 x 11 grid (w * i / 10, h * j / 10),
// i outer, j inner, that lie on the frame. 0-10 the left edge top to bottom, then for i = 1 .. 9 the
// pair (w * i / 10, 0), (w * i / 10, h), then the right edge. They depend on the size alone.
std::vector<maths::vector2> BorderPoints(float width, float height);

// The 169 points of an image of w x h pixels with its landmark list: the list's 129 pairs, then the
// frame points. A list of any other length than 258 gives no points at all (the caller leaves that
// slot without geometry).
std::vector<maths::vector2> DelaunayPoints(std::span<const float> landmarks, float width, float height);

// A point's texture coordinate (x / w, y / h), and its position in normalised device coordinates
// (2x / w - 1, 2y / h - 1): the y axis is not flipped, so an image drawn at its own points
// reproduces itself.
maths::vector2 TextureCoordinate(maths::vector2 point, float width, float height);
maths::vector2 DevicePosition(maths::vector2 point, float width, float height);

}  // namespace glimmora::avatar::facemorph::defined
