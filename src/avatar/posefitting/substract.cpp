/*
 * Subtracts two tensors element by element, with the constants 1 and −1 as derivatives, so no
 * matrix is built for either operand.
 */
#include "avatar/posefitting/substract.h"

#include <utility>

namespace glimmora::avatar::posefitting {

Substract::Substract(Node a, Node b) : BinaryOperator(std::move(a), std::move(b)) {}

Tensor Substract::Of(const Tensor& a, const Tensor& b) {
  return a - b;
}

Jacobian Substract::Derivative(const Tensor& value, int operand) {
  switch (OperandFor(value, operand, 2)) {
    case 1:
      return Jacobian(1.0);
    case 2:
      return Jacobian(-1.0);
    default:
      // No return follows, so this branch relies on NoOperandFor not coming back.
      NoOperandFor();
  }
}

Node operator-(const Node& a, const Node& b) {
  return std::make_shared<Substract>(a, b);
}

}  // namespace glimmora::avatar::posefitting
