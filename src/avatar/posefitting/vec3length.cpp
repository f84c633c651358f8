/*
 * Measures how far each joint has moved from a stored set of positions, as a squared distance, and
 * gives the derivative by the current positions. Of and Derivative both check the coordinates
 * against the stored ones before indexing the two in step.
 */
#include "avatar/posefitting/vec3length.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// Compares element counts only, so a flat tensor of 3K coordinates passes as well as a K × 3 one.
void ExpectLike(const Tensor& current, const Tensor& earlier, const char* who) {
  if (current.Elements() != earlier.Elements() || current.Elements() % 3 != 0)
    throw value::Error(std::string(who) + ": " + std::to_string(current.Elements()) +
                       " current coordinates against " + std::to_string(earlier.Elements()) +
                       " earlier ones");
}

}  // namespace

Vec3Length::Vec3Length(const Tensor& earlier, Node current)
    : UnaryOperator(std::move(current)), earlier_(earlier.Copy()) {}

Tensor Vec3Length::Of(const Tensor& current) {
  ExpectLike(current, earlier_, Name());
  const int joints = earlier_.Elements() / 3;
  Tensor out({joints});
  for (int i = 0; i < joints; ++i)
    for (int c = 0; c < 3; ++c) {
      const double d = current.Data()[3 * i + c] - earlier_.Data()[3 * i + c];
      // Accumulates onto the zeros that `out` starts with. A move by (1, 2, 2) gives 1 + 4 + 4 =
      // 9; no root is taken.
      out.Data()[i] += d * d;
    }
  return out;
}

Jacobian Vec3Length::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  ExpectLike(value, earlier_, Name());
  const int joints = earlier_.Elements() / 3;
  Tensor out({joints, 3 * joints});
  // Row i has entries only in its own three columns. With two joints, i = 1 and c = 0 reach index
  // 6 + 3 = 9, which is row 1, column 3.
  for (int i = 0; i < joints; ++i)
    for (int c = 0; c < 3; ++c)
      out.Data()[static_cast<std::ptrdiff_t>(i) * 3 * joints + 3 * i + c] =
          2.0 * (value.Data()[3 * i + c] - earlier_.Data()[3 * i + c]);
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
