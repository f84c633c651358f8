#pragma once
// Multiply: the matrix product A·B of A (m × n) and B (n × p, or a vector of n). Its derivative
// for A is I_m ⊗ Bᵀ (B taken as n × p, a vector as n × 1); for B it is A itself when B is a vector,
// and A ⊗ I_p when B is a matrix.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Multiply : public BinaryOperator {
 public:
  Multiply(Node a, Node b);

  Tensor Of(const Tensor& a, const Tensor& b) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Multiply"; }
};

// a * b builds a Multiply of the two nodes.
Node operator*(const Node& a, const Node& b);

}  // namespace glimmora::avatar::posefitting
