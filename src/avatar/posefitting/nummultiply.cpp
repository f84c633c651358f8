/*
 * Multiplies two tensors element by element; the slope for one operand is the other's value, so a
 * = 3 and b = 5 give 5 for a and 3 for b.
 */
#include "avatar/posefitting/nummultiply.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

NumMultiply::NumMultiply(Node a, Node b) : BinaryOperator(std::move(a), std::move(b)) {}

Tensor NumMultiply::Of(const Tensor& a, const Tensor& b) {
  return a.CMul(b);
}

Jacobian NumMultiply::Derivative(const Tensor& value, int operand) {
  // Both operands must have been computed before this point.
  const Tensor& a = *paramcache[0]->Cached();
  const Tensor& b = *paramcache[1]->Cached();
  if (a.Dim() > 2 || b.Dim() > 2)
    throw value::Error("NumMultiply: derivative of an operand of more than two dimensions");
  return Jacobian::Diagonal(OperandFor(value, operand, 2) == 1 ? b : a);
}

}  // namespace glimmora::avatar::posefitting
