#pragma once
// NumMultiply: the element-wise product a ∘ b of two tensors of equal sizes. Its derivative for a
// is diag(vec(b)), for b diag(vec(a)); a value that is not a's gets b's rule. Derivatives are of one-
// or two-dimensional operands only.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class NumMultiply : public BinaryOperator {
 public:
  NumMultiply(Node a, Node b);

  Tensor Of(const Tensor& a, const Tensor& b) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "NumMultiply"; }
};

}  // namespace glimmora::avatar::posefitting
