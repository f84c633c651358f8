#pragma once
// SignedSqrt: sign(x)·√|x|, element by element. Its derivative is diag(vec(1/(2√|x|))), with 0
// where x is 0 (where the formula is infinite).
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class SignedSqrt : public UnaryOperator {
 public:
  explicit SignedSqrt(Node x);

  Tensor Of(const Tensor& input) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "SignedSqrt"; }
};

}  // namespace glimmora::avatar::posefitting
