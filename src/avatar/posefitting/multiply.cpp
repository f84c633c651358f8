/*
 * Multiplies two matrix nodes and gives the derivative for either factor, with both the product
 * and the factors flattened row by row.
 */
#include "avatar/posefitting/multiply.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

Multiply::Multiply(Node a, Node b) : BinaryOperator(std::move(a), std::move(b)) {}

Tensor Multiply::Of(const Tensor& a, const Tensor& b) {
  return MatMul(a, b);
}

Jacobian Multiply::Derivative(const Tensor& value, int operand) {
  const int which = OperandFor(value, operand, 2);
  if (!which) NoOperandFor();
  // Both operands must hold values by now; D2 ensures it by calling R first.
  const Tensor& a = *paramcache[0]->Cached();
  const Tensor& b = *paramcache[1]->Cached();
  if (a.Dim() != 2 || b.Dim() > 2)
    throw value::Error("Multiply: derivative of operands that are not matrices");
  if (which == 1) {
    const Tensor bMatrix = b.Dim() == 1 ? b.Column() : b;
    // For A 2 × 3 and B 3 × 4 this is 8 × 6: product entries by entries of A.
    return Jacobian(Kron(Tensor::Identity(a.Size(1)), Transpose(bMatrix)));
  }
  if (b.Dim() == 1) return Jacobian(a);
  return Jacobian(Kron(a, Tensor::Identity(b.Size(2))));
}

Node operator*(const Node& a, const Node& b) {
  return std::make_shared<Multiply>(a, b);
}

}  // namespace glimmora::avatar::posefitting
