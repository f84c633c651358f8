/*
 * Copies chosen rows or single elements out of a matrix and builds the matching 0/1 selection
 * matrix as the derivative. The constructor fixes the mode once in pairs_, and Of and Derivative
 * both branch on it. Each of them first runs ExpectInside on the matrix it is given, since the
 * indices can only be checked against actual sizes.
 */
#include "avatar/posefitting/subtensor.h"

#include <string>
#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

// indices_ is declared before pairs_ and so is filled first; pairs_ reads the member, not the
// moved-from parameter. The emptiness test there keeps indices_[0] from being read before the body
// can raise its error.
SubTensor::SubTensor(std::vector<SubIndex> indices, Node x)
    : UnaryOperator(std::move(x)),
      indices_(std::move(indices)),
      pairs_(!indices_.empty() && indices_[0].IsPair()) {
  if (indices_.empty()) throw value::Error("SubTensor: an empty index list");
  for (const SubIndex& index : indices_)
    if (index.IsPair() != pairs_)
      throw value::Error(pairs_ ? "SubTensor: a row index in a list of element pairs"
                                : "SubTensor: an element pair in a list of row indices");
}

void SubTensor::ExpectInside(const Tensor& x) const {
  if (x.Dim() != 2) throw value::Error("SubTensor: the operand is not a matrix");
  for (const SubIndex& index : indices_) {
    // In row mode column is 0, which would fail the range test, so columns are checked for pairs
    // only.
    const bool inside = index.row >= 1 && index.row <= x.Size(1) &&
                        (!pairs_ || (index.column >= 1 && index.column <= x.Size(2)));
    if (!inside)
      throw value::Error("SubTensor: index " + std::to_string(index.row) +
                         (pairs_ ? ", " + std::to_string(index.column) : std::string()) +
                         " outside the operand");
  }
}

Tensor SubTensor::Of(const Tensor& x) {
  ExpectInside(x);
  const int m = static_cast<int>(indices_.size());
  if (pairs_) {
    Tensor out({1, m});
    for (int i = 0; i < m; ++i) out.Data()[i] = x(indices_[i].row, indices_[i].column);
    return out;
  }
  Tensor out({m, x.Size(2)});
  for (int i = 0; i < m; ++i) out.SetRow(i + 1, x.Row(indices_[i].row));
  return out;
}

Jacobian SubTensor::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  ExpectInside(value);
  const int r = value.Size(1);
  const int c = value.Size(2);
  const int m = static_cast<int>(indices_.size());
  if (pairs_) {
    Tensor out({m, r * c});
    // Relies on out starting as zeros. With c = 4 the pair {2, 3} sets column 4·1 + 3 = 7. An
    // index listed twice gives two equal rows.
    for (int i = 1; i <= m; ++i) out(i, c * (indices_[i - 1].row - 1) + indices_[i - 1].column) = 1.0;
    return Jacobian(std::move(out));
  }
  Tensor out({m * c, r * c});
  // Each chosen row contributes c ones. With c = 4 and k_1 = 3, rows 1 to 4 have their ones in
  // columns 9 to 12.
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= c; ++j) out(c * (i - 1) + j, c * (indices_[i - 1].row - 1) + j) = 1.0;
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
