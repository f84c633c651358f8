#include "avatar/posefitting/add.h"

#include <utility>

namespace glimmora::avatar::posefitting {

Add::Add(Node a, Node b) : Operator({std::move(a), std::move(b)}) {}

Tensor Add::Caculate(const std::vector<Tensor>& values) {
  ExpectOperands(values, 2);
  return values[0] + values[1];
}

Jacobian Add::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 2)) NoOperandFor();
  return Jacobian(1.0);
}

Node operator+(const Node& a, const Node& b) {
  return std::make_shared<Add>(a, b);
}

}  // namespace glimmora::avatar::posefitting
