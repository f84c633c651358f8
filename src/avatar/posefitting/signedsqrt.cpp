/*
 * Takes the square root of each element's magnitude and keeps its sign, with a diagonal derivative
 * that holds one slope per element. For x = −4 the value is −2 and the slope 1/(2·2) = 0.25.
 */
#include "avatar/posefitting/signedsqrt.h"

#include <cmath>
#include <utility>

namespace glimmora::avatar::posefitting {

SignedSqrt::SignedSqrt(Node x) : UnaryOperator(std::move(x)) {}

Tensor SignedSqrt::Of(const Tensor& input) {
  Tensor out = Tensor::Uninitialized(input.Size());
  const double* x = input.Data();
  double* to = out.Data();
  for (int n = 0; n < out.Elements(); ++n)
    to[n] = x[n] > 0.0 ? std::sqrt(x[n]) : (x[n] < 0.0 ? -std::sqrt(-x[n]) : 0.0);
  return out;
}

Jacobian SignedSqrt::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  Tensor entries = Tensor::Uninitialized(value.Size());
  const double* x = value.Data();
  double* to = entries.Data();
  for (int n = 0; n < entries.Elements(); ++n) {
    const double slope = 1.0 / (2.0 * std::sqrt(std::fabs(x[n])));
    // Only x = 0 (of either sign) makes the slope infinite; left in, it would turn products with
    // zero into NaN.
    to[n] = std::isinf(slope) ? 0.0 : slope;
  }
  return Jacobian::Diagonal(std::move(entries));
}

}  // namespace glimmora::avatar::posefitting
