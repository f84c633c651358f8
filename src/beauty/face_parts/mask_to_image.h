#pragma once
// The matrix from a face part's mask coordinates to image coordinates. Points are row vectors (p' =
// p M) with the product applying its leftmost factor first:
//   scale (w, -h), translate (-px, py), rotate about z by the roll, translate (px, -py),
//   translate (x, H - y), scale (1 / W, 1 / H)
// so that mask (0, 0) (the rectangle's top-left corner) and (1, 1) (its bottom-right one, before the
// roll) land, turned about the pivot by the roll, on the image with its origin at the bottom-left
// corner, y up and the image's size 1.
#include "beauty/face_parts/face_part_rect.h"
#include "maths/maths.h"

namespace glimmora::beauty {

// Row r of the result is the matrix's row r (glm stores columns: m[c][r]).
maths::Matrix33 MaskToImageMatrix(const FacePartRect& rect, maths::vector2 detectSize);
// Its exact inverse, built step by step: scale (W, H), translate (-x, y - H), translate (-px, py),
// rotate about z by minus the roll, translate (px, -py), scale (1 / w, -1 / h): an image position
// (origin bottom-left, y up, size 1) to the mask coordinate.
maths::Matrix33 ImageToMaskMatrix(const FacePartRect& rect, maths::vector2 detectSize);
maths::vector3 MatrixRow(const maths::Matrix33& matrix, int row);
// A mask coordinate through the matrix.
maths::vector2 MaskToImage(const maths::Matrix33& matrix, maths::vector2 mask);

}  // namespace glimmora::beauty
