#include "avatar/posefitting/flat.h"

#include <utility>

namespace glimmora::avatar::posefitting {

Flat::Flat(Node x) : Operator({std::move(x)}) {}

Tensor Flat::Caculate(const std::vector<Tensor>& values) {
  ExpectOperands(values, 1);
  return values[0].Flatten();
}

Jacobian Flat::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  return Jacobian::Diagonal(Tensor({value.Elements()}, 1.0));
}

}  // namespace glimmora::avatar::posefitting
