/*
 * Turns joint positions into distances and the slopes of those distances. The constructor fixes
 * the coordinate count and checks the pairs once, so the loops of Of and Derivative can index
 * without further checks. Derivative divides by the lengths that the last Of stored, so Of must
 * have run on the same positions first; Operator::D2 sees to that by reading the node before it
 * asks for the derivative.
 */
#include "avatar/posefitting/length.h"

#include <cmath>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

Length::Length(Node positions, std::vector<std::pair<int, int>> pairs)
    : UnaryOperator(std::move(positions)), pairs_(std::move(pairs)) {
  // A value the operand already holds is enough for its element count; R is called only when there
  // is none.
  const Tensor* held = paramcache[0]->Cached();
  coordinates_ = (held ? *held : paramcache[0]->R()).Elements();
  pairs_count_ = static_cast<int>(pairs_.size());
  const int joints = coordinates_ / 3;
  for (const auto& [a, b] : pairs_)
    if (a < 1 || a > joints || b < 1 || b > joints)
      throw value::Error("Length: the pair (" + std::to_string(a) + ", " + std::to_string(b) +
                         ") names a joint out of 1 … " + std::to_string(joints));
  lengths_ = Tensor({pairs_count_});
}

Tensor Length::Of(const Tensor& positions) {
  if (positions.Elements() != coordinates_)
    throw value::Error("Length: " + std::to_string(positions.Elements()) + " coordinates, not " +
                       std::to_string(coordinates_));
  const double* p = positions.Data();
  for (int i = 0; i < pairs_count_; ++i) {
    // Pairs count joints from 1 but storage starts at 0: the pair (1, 2) reads p[0..2] and
    // p[3..5].
    const int a = pairs_[static_cast<std::size_t>(i)].first - 1,
              b = pairs_[static_cast<std::size_t>(i)].second - 1;
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) sum += (p[3 * a + c] - p[3 * b + c]) * (p[3 * a + c] - p[3 * b + c]);
    lengths_.Data()[i] = std::sqrt(sum);
  }
  return lengths_;
}

Jacobian Length::Derivative(const Tensor& value, int) {
  if (value.Elements() != coordinates_)
    throw value::Error("Length: " + std::to_string(value.Elements()) + " coordinates, not " +
                       std::to_string(coordinates_));
  Tensor out({pairs_count_, coordinates_});
  const double* p = value.Data();
  for (int i = 0; i < pairs_count_; ++i) {
    const double length = lengths_.Data()[i];
    // Coinciding points would give 0/0, a NaN that would spread through the Jacobian.
    if (length == 0.0) continue;
    const int a = pairs_[static_cast<std::size_t>(i)].first - 1,
              b = pairs_[static_cast<std::size_t>(i)].second - 1;
    double* row = out.Data() + static_cast<std::ptrdiff_t>(i) * coordinates_;
    for (int c = 0; c < 3; ++c) {
      // For points (3, 0, 4) and (0, 0, 0) the length is 5 and the slopes are 0.6, 0 and 0.8.
      const double slope = (p[3 * a + c] - p[3 * b + c]) / length;
      row[3 * a + c] += slope;
      row[3 * b + c] -= slope;
    }
  }
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
