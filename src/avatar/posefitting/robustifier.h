#pragma once
// Robustifer: the Geman-McClure bend of residuals, ρ(x) = sign(x)·σ²x²/(σ² + x²) element by element
// (same shape as x), odd, bounded by σ² and close to x² where |x| ≪ σ. Its derivative is the diagonal,
// over the flattened x, of 2σ⁴|x|/(σ² + x²)². Followed by a signed square root, each residual's square
// is the penalty σ²x²/(σ² + x²). It keeps, from its last call, the residuals, their squares, a tensor
// of their shape filled with σ, and its square.
//
// The plain functions work on tensors outside an expression graph; each derivative comes as the
// diagonal matrix (tomat) or as the vector of its diagonal. A derivative asked about a value that is
// not the operand's raises a core::Error.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Robustifer : public UnaryOperator {
 public:
  Robustifer(double sigma, Node x);

  double Sigma() const { return sigma_; }
  const Tensor& Residuals() const { return x_; }
  const Tensor& Squares() const { return x2_; }
  const Tensor& SigmaFilled() const { return s_; }
  const Tensor& SigmaSquared() const { return s2_; }

  Tensor Robustify(const Tensor& x);
  // sign(x)·2x·(σ²/(σ² + x²) − σ²x²/(σ² + x²)²).
  Tensor PD_X_Robustify(const Tensor& x, bool tomat);
  // sign(v)·√|v|, and 1/(2√|v|) with the infinite entries (v = 0) set to 0.
  static Tensor SignedSqrt(const Tensor& v);
  static Tensor PD_X_SignedSqrt(const Tensor& v, bool tomat);
  Tensor SignedSqrt_Robustify(const Tensor& x);
  Tensor PD_X_SignedSqrt_Robustify(const Tensor& x, bool tomat);

  Tensor Of(const Tensor& x) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Robustifer"; }

 private:
  void Keep(const Tensor& x);

  double sigma_;
  Tensor x_, x2_, s_, s2_;
};

}  // namespace glimmora::avatar::posefitting
