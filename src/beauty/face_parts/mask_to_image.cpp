/*
 * Builds the matrices between mask and image coordinates as products of simple scale, translate
 * and rotate steps. Each step is written for row vectors, so a list of steps reads in the order in
 * which they act on a point. The two builders list mirrored steps, and a change to one needs the
 * opposite change in the other.
 */
#include "beauty/face_parts/mask_to_image.h"

#include <array>
#include <cmath>
#include <span>

namespace glimmora::beauty {
namespace {

// Row-vector matrices, held as row-major arrays and turned into glm's column storage at the end.
using Rows = std::array<std::array<float, 3>, 3>;

Rows Multiply(const Rows& a, const Rows& b) {
  Rows c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Rows Scale(float x, float y) {
  return {{{x, 0, 0}, {0, y, 0}, {0, 0, 1}}};
}

Rows Translate(float x, float y) {
  return {{{1, 0, 0}, {0, 1, 0}, {x, y, 1}}};
}

// As a row vector, (1, 0) turns into (c, s), so a positive angle turns counter-clockwise with y
// up.
Rows Rotate(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// The product of the steps in order, in glm's column storage.
maths::Matrix33 Compose(std::span<const Rows> steps) {
  // The first step is read unconditionally, so the list must not be empty.
  Rows product = steps[0];
  for (std::size_t i = 1; i < steps.size(); ++i) product = Multiply(product, steps[i]);
  maths::Matrix33 matrix(1.0f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) matrix[c][r] = product[r][c];
  return matrix;
}

}  // namespace

// With no roll, a 200 x 100 rectangle at (300, 400) in a 1000 x 1000 image sends mask (0, 0) to
// (0.3, 0.6) and (1, 1) to (0.5, 0.5). Both detection sides must be non-zero.
maths::Matrix33 MaskToImageMatrix(const FacePartRect& rect, maths::vector2 detectSize) {
  const Rows steps[] = {
      Scale(rect.size.x, -rect.size.y),
      Translate(-rect.pivot.x, rect.pivot.y),
      Rotate(rect.roll),
      Translate(rect.pivot.x, -rect.pivot.y),
      Translate(rect.position.x, detectSize.y - rect.position.y),
      Scale(1.0f / detectSize.x, 1.0f / detectSize.y),
  };
  return Compose(steps);
}

// Divides by the rectangle's sides, so the caller has to rule out an empty rectangle first.
maths::Matrix33 ImageToMaskMatrix(const FacePartRect& rect, maths::vector2 detectSize) {
  const Rows steps[] = {
      Scale(detectSize.x, detectSize.y),      Translate(-rect.position.x, rect.position.y - detectSize.y),
      Translate(-rect.pivot.x, rect.pivot.y), Rotate(-rect.roll),
      Translate(rect.pivot.x, -rect.pivot.y), Scale(1.0f / rect.size.x, -1.0f / rect.size.y),
  };
  return Compose(steps);
}

maths::vector3 MatrixRow(const maths::Matrix33& matrix, int row) {
  return {matrix[0][row], matrix[1][row], matrix[2][row]};
}

maths::vector2 MaskToImage(const maths::Matrix33& matrix, maths::vector2 mask) {
  const maths::vector3 p(mask, 1.0f);
  // matrix[0] and matrix[1] are glm columns, so each dot product is one coordinate of the row
  // vector times the matrix. The third would always be 1 for these matrices and is not computed.
  return {glm::dot(p, matrix[0]), glm::dot(p, matrix[1])};
}

}  // namespace glimmora::beauty
