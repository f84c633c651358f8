/*
 * Computes exp(a ∘ b) and keeps it, since the exponential is a factor of its own derivative; Of
 * must therefore have run on the current operands before Derivative.
 */
#include "avatar/posefitting/poseexp.h"

#include <utility>

namespace glimmora::avatar::posefitting {

PoseExp::PoseExp(Node a, Node b) : BinaryOperator(std::move(a), std::move(b)) {}

Tensor PoseExp::Of(const Tensor& a, const Tensor& b) {
  Tensor product = a.CMul(b);
  Tensor exponential = product.Exp();
  product_ = std::move(product);
  exponential_ = std::move(exponential);
  return exponential_;
}

Jacobian PoseExp::Derivative(const Tensor& value, int operand) {
  const bool first = OperandFor(value, operand, 2) == 1;
  // With a = 0 and b = 4 the exponential is 1, so the slope is 4 for a and 0 for b.
  return Jacobian::Diagonal(exponential_.CMul(*paramcache[first ? 1 : 0]->Cached()));
}

}  // namespace glimmora::avatar::posefitting
