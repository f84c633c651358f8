#pragma once
// Substract: a − b of two tensors of equal sizes; its derivative is 1 for a and −1 for b.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Substract : public BinaryOperator {
 public:
  Substract(Node a, Node b);

  Tensor Of(const Tensor& a, const Tensor& b) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Substract"; }
};

// a - b builds a Substract of the two nodes.
Node operator-(const Node& a, const Node& b);

}  // namespace glimmora::avatar::posefitting
