#pragma once
// TransFormMat: the local 4 × 4 transforms of K joints from their rotation vectors (K × 3, operand 1)
// and positions (K × 3, operand 2): K × 4 × 4, block i holding the rotation of row i (as Rodrigues,
// with cos θ·I below its small angle), the position in the fourth column and (0, 0, 0, 1) below.
//
// Its derivative is taken with respect to the rotations only: (16K) × (3K), zero but for joint i's
// 9 × 3 rotation derivative in rows 16(i − 1) + {1, 2, 3, 5, 6, 7, 9, 10, 11} and columns
// 3(i − 1) + 1 … 3i. A derivative asked about the positions raises a core::Error (operands are told
// by position first, so equal rotations and positions do not turn the request into the rotations').
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class TransFormMat : public BinaryOperator {
 public:
  TransFormMat(Node rotations, Node positions);

  Tensor Of(const Tensor& rotations, const Tensor& positions) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "TransFormMat"; }
};

}  // namespace glimmora::avatar::posefitting
