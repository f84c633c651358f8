/*
 * Makes a sum a node of an expression graph: operator+ builds it from two nodes, and Derivative
 * checks the operand before it answers.
 */
#include "avatar/posefitting/add.h"

#include <utility>

namespace glimmora::avatar::posefitting {

Add::Add(Node a, Node b) : BinaryOperator(std::move(a), std::move(b)) {}

Tensor Add::Of(const Tensor& a, const Tensor& b) {
  return a + b;
}

Jacobian Add::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 2)) NoOperandFor();
  return Jacobian(1.0);
}

Node operator+(const Node& a, const Node& b) {
  return std::make_shared<Add>(a, b);
}

}  // namespace glimmora::avatar::posefitting
