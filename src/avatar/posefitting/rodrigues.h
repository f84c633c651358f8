#pragma once
// Rodrigues: the rotation matrix (3 × 3) of a rotation vector r (its length θ the angle, r/θ the
// axis): R = cos θ·I + (1 − cos θ)·u·uᵀ + sin θ·[u]×. At θ ≤ kSmallAngle the axis is taken as zero
// and R is exactly the identity. Its derivative is the 9 × 3 matrix whose column i is ∂vec(R)/∂r_i
// (vec row-major); at θ ≤ kSmallAngle column i is E_i, the derivative of vec([u]×) by u_i. It
// differentiates at whatever value it is given.
//
// Decompose(R) gives the rotation vector of a 3 × 3 rotation matrix (not re-orthonormalised first).
#include <Eigen/Core>

#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

// The rotation block of one rotation vector and its 9 × 3 derivative (row-major), as Rodrigues and
// TransFormMat compute them. `rotation` writes cos θ·I below the threshold (exactly I at θ = 0).
void RotationOfVector(const double r[3], double rotation[9]);
void RotationDerivativeOfVector(const double r[3], double derivative[27]);

class Rodrigues : public UnaryOperator {
 public:
  static constexpr double kSmallAngle = 1e-5;

  explicit Rodrigues(Node r);

  // The rotation vector of R: θ·a/‖a‖ with a = (R32 − R23, R13 − R31, R21 − R12) and θ from the
  // trace; the identity gives zero, and a half turn (a = 0, trace −1) gives π·u with u from the
  // diagonal and the signs from the off-diagonal entries.
  static Tensor Decompose(const Tensor& R);

  Tensor Of(const Tensor& r) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Rodrigues"; }
};

}  // namespace glimmora::avatar::posefitting
