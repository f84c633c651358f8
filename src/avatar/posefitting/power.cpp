/*
 * Raises each element to a fixed exponent.
 */
#include "avatar/posefitting/power.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

Power::Power(Node x, double exponent) : UnaryOperator(std::move(x)), exponent_(exponent) {
  if (exponent == 1.0) throw value::Error("useless pow");
}

Tensor Power::Of(const Tensor& x) {
  return x.Pow(exponent_);
}

Jacobian Power::Derivative(const Tensor& value, int) {
  // For n = 3 and x = 2 the entry is 3·2² = 12.
  return Jacobian::Diagonal(value.Pow(exponent_ - 1.0) * exponent_);
}

// In C++ ^ binds more loosely than *, so a * b ^ 2.0 is the power of the product.
Node operator^(const Node& x, double exponent) {
  return std::make_shared<Power>(x, exponent);
}

}  // namespace glimmora::avatar::posefitting
