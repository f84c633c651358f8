/*
 * Passes a tensor on as one vector; element k stays element k, so the derivative is a diagonal of
 * ones.
 */
#include "avatar/posefitting/flat.h"

#include <utility>

namespace glimmora::avatar::posefitting {

Flat::Flat(Node x) : UnaryOperator(std::move(x)) {}

Tensor Flat::Of(const Tensor& x) {
  return x.Flatten();
}

Jacobian Flat::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  return Jacobian::Diagonal(Tensor({value.Elements()}, 1.0));
}

}  // namespace glimmora::avatar::posefitting
