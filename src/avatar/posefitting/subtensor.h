#pragma once
// SubTensor: picks elements of a matrix X (r × c). Its setting, given before X, is an index list whose
// first entry chooses the mode, every entry being of that kind:
//   - rows k_1 … k_m ({3}, {1}): the m × c matrix whose row i is row k_i of X; the derivative is the
//     (m·c) × (r·c) matrix with 1 at row c(i − 1) + j, column c(k_i − 1) + j for every i and j;
//   - element pairs {u, v} ({1, 2}, {3, 1}): the 1 × m row whose element i is X(u_i, v_i); the
//     derivative is the m × (r·c) matrix with 1 at row i, column c(u_i − 1) + v_i.
// Indices count from 1; a list of mixed kinds, an empty list and an index outside X raise an error.
#include <vector>

#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

// A row ({k}) or an element ({u, v}) of a SubTensor's index list.
struct SubIndex {
  SubIndex(int row) : row(row) {}  // NOLINT(google-explicit-constructor): rows are written as numbers
  SubIndex(int row, int column) : row(row), column(column) {}
  bool IsPair() const { return column != 0; }

  int row;
  int column = 0;  // 0: a whole row
};

class SubTensor : public UnaryOperator {
 public:
  SubTensor(std::vector<SubIndex> indices, Node x);
  bool PairMode() const { return pairs_; }

  Tensor Of(const Tensor& x) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "SubTensor"; }

 private:
  void ExpectInside(const Tensor& x) const;

  std::vector<SubIndex> indices_;
  bool pairs_;
};

}  // namespace glimmora::avatar::posefitting
