#pragma once
// The geometry of the hair box pass: the hair box turned by the face roll, its corners in relative
// coordinates of the whole frame, and the window of the colour texture laid over it.
//
// Mask pixels have their origin at the top left, y growing downwards; relative coordinates run from
// -1 at the left to 1 at the right and from 1 at the top to -1 at the bottom.
#include <array>

#include "maths/maths.h"

namespace glimmora::beauty::haircolor {

// The corners of a box, in the order the quad's vertices take them.
struct BoxCorners {
  maths::vector2 left_top, left_bottom, right_top, right_bottom;
};

// The texture window: u from left to right, v from top to bottom.
struct TextureWindow {
  float left = 0, right = 1, top = 0, bottom = 1;
};

// pi as the turn of the hair box takes it.
inline constexpr double kHairBoxPi = 3.14159266;

// The corners of the axis-aligned box (x, y, w, h) in mask pixels.
BoxCorners AxisAlignedCorners(const maths::vector4& bbox);

// The smallest rectangle with edges turned by `roll` degrees that encloses the axis-aligned box, each
// old corner lying on one of its sides; a roll of 0 keeps the corners. Its top edge runs in the
// direction (cos r, -sin r) of mask pixels and its left edge downwards in (sin r, cos r).
BoxCorners calculateRotateBbox(const BoxCorners& box, double roll);

// A mask pixel in relative coordinates of a mask of `mask_size` pixels: the row vector (px, py, 1)
// times the matrix with rows (2 / w, 0, 0), (0, -2 / h, 0), (-1, 1, 1).
maths::vector2 convertVector(const maths::vector2& pixel, const maths::vector2& mask_size);

// The window of a texture of scale S shifted by (U, V), cut at the texture's edges.
TextureWindow WindowOf(double scale, const maths::vector2& uv);

}  // namespace glimmora::beauty::haircolor
