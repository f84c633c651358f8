#pragma once
// Add: a + b of two tensors of equal sizes; its derivative for either operand is the number 1.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Add : public BinaryOperator {
 public:
  Add(Node a, Node b);

  Tensor Of(const Tensor& a, const Tensor& b) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Add"; }
};

// a + b builds an Add of the two nodes.
Node operator+(const Node& a, const Node& b);

}  // namespace glimmora::avatar::posefitting
