#include "avatar/posefitting/power.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

Power::Power(Node x, double exponent) : Operator({std::move(x)}), exponent_(exponent) {
  if (exponent == 1.0) throw value::Error("useless pow");
}

Tensor Power::Caculate(const std::vector<Tensor>& values) {
  ExpectOperands(values, 1);
  return values[0].Pow(exponent_);
}

Jacobian Power::Derivative(const Tensor& value, int) {
  return Jacobian::Diagonal(value.Pow(exponent_ - 1.0) * exponent_);
}

Node operator^(const Node& x, double exponent) {
  return std::make_shared<Power>(x, exponent);
}

}  // namespace glimmora::avatar::posefitting
