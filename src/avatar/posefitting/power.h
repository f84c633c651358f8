#pragma once
// Power: x to the power n, element by element (the exponent is a setting given after x, and
// 1 is refused with "useless pow"). Its derivative is diag(vec(n·x^(n−1))).
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Power : public UnaryOperator {
 public:
  Power(Node x, double exponent);
  double Exponent() const { return exponent_; }

  Tensor Of(const Tensor& x) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Power"; }

 private:
  double exponent_;
};

// x ^ n, n a number, builds a Power of x.
Node operator^(const Node& x, double exponent);

}  // namespace glimmora::avatar::posefitting
