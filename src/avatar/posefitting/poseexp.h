#pragma once
// PoseExp: exp(a ∘ b) of two 1 × N rows. It keeps the product and the exponential of its last
// computation; its derivative for a is diag(exp(a ∘ b) ∘ b) and for b diag(exp(a ∘ b) ∘ a) (N × N),
// and a value that is not a's gets b's rule.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class PoseExp : public BinaryOperator {
 public:
  PoseExp(Node a, Node b);
  const Tensor& Product() const { return product_; }
  const Tensor& Exponential() const { return exponential_; }

  Tensor Of(const Tensor& a, const Tensor& b) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "PoseExp"; }

 private:
  Tensor product_;
  Tensor exponential_;
};

}  // namespace glimmora::avatar::posefitting
