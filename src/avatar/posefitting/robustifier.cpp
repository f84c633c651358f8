/*
 * Bends residuals so that large ones level off, and gives the matching slopes. The graph methods
 * Of and Derivative go through the same plain functions that callers can use directly. Robustify
 * and PD_X_Robustify each refresh the kept tensors, so the accessors reflect whichever ran last, a
 * derivative call included.
 */
#include "avatar/posefitting/robustifier.h"

#include <cmath>
#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

Tensor AsDerivative(Tensor entries, bool tomat) {
  return tomat ? Tensor::Diag(entries) : entries.Flatten();
}

}  // namespace

Robustifer::Robustifer(double sigma, Node x) : UnaryOperator(std::move(x)), sigma_(sigma) {
  // Written as a negation so that NaN is refused as well.
  if (!(sigma > 0.0)) throw value::Error("Robustifer: sigma is a positive number");
}

void Robustifer::Keep(const Tensor& x) {
  x_ = x.Copy();
  x2_ = x_.CMul(x_);
  s_ = Tensor(x.Size(), sigma_);
  s2_ = s_.CMul(s_);
}

Tensor Robustifer::Robustify(const Tensor& x) {
  Keep(x);
  Tensor out = Tensor::Uninitialized(x.Size());
  const double s2 = sigma_ * sigma_;
  for (int n = 0; n < out.Elements(); ++n) {
    const double v = x_.Data()[n], v2 = x2_.Data()[n];
    // With σ = 1 and x = −2 this is −1·1·4/(1 + 4) = −0.8; squaring drops the sign, so it is put
    // back as a factor.
    out.Data()[n] = (v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0)) * s2 * v2 / (s2 + v2);
  }
  return out;
}

Tensor Robustifer::PD_X_Robustify(const Tensor& x, bool tomat) {
  Keep(x);
  Tensor entries = Tensor::Uninitialized(x.Size());
  const double s2 = sigma_ * sigma_;
  for (int n = 0; n < entries.Elements(); ++n) {
    const double v = x_.Data()[n], v2 = x2_.Data()[n];
    const double sign = v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
    const double sum = s2 + v2;
    // With σ = 1 and x = −2: 4·(1/5 − 4/25) = 0.16. Sign times v is |v|, so the slope is not
    // negative on either side of zero.
    entries.Data()[n] = sign * 2.0 * v * (s2 / sum - s2 * v2 / (sum * sum));
  }
  return AsDerivative(std::move(entries), tomat);
}

Tensor Robustifer::SignedSqrt(const Tensor& v) {
  Tensor out = Tensor::Uninitialized(v.Size());
  for (int n = 0; n < out.Elements(); ++n) {
    const double x = v.Data()[n];
    out.Data()[n] = x > 0.0 ? std::sqrt(x) : (x < 0.0 ? -std::sqrt(-x) : 0.0);
  }
  return out;
}

Tensor Robustifer::PD_X_SignedSqrt(const Tensor& v, bool tomat) {
  Tensor entries = Tensor::Uninitialized(v.Size());
  for (int n = 0; n < entries.Elements(); ++n) {
    const double slope = 1.0 / (2.0 * std::sqrt(std::fabs(v.Data()[n])));
    // A slope of infinity at v = 0 would meet the zero slope of the bend in
    // PD_X_SignedSqrt_Robustify, and their product would be NaN.
    entries.Data()[n] = std::isinf(slope) ? 0.0 : slope;
  }
  return AsDerivative(std::move(entries), tomat);
}

Tensor Robustifer::SignedSqrt_Robustify(const Tensor& x) {
  return SignedSqrt(Robustify(x));
}

Tensor Robustifer::PD_X_SignedSqrt_Robustify(const Tensor& x, bool tomat) {
  // The chain rule takes the root's slope at the bent value and the bend's slope at x itself. Both
  // stay flat vectors, whose element-wise product equals the product of the two diagonal matrices.
  const Tensor outer = PD_X_SignedSqrt(Robustify(x), false);
  const Tensor inner = PD_X_Robustify(x, false);
  return AsDerivative(outer.CMul(inner), tomat);
}

Tensor Robustifer::Of(const Tensor& x) {
  return Robustify(x);
}

Jacobian Robustifer::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  return Jacobian::Diagonal(PD_X_Robustify(value, false));
}

}  // namespace glimmora::avatar::posefitting
