/*
 * Converts rotation vectors (axis times angle) to matrices and back, and differentiates the
 * forward direction. The node's Of and Derivative check the operand and then rely on the two array
 * functions, which store matrices row by row. Formulas that divide by the angle have a separate
 * branch for angles up to kSmallAngle.
 */
#include "avatar/posefitting/rodrigues.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// The derivatives of vec([u]×) by u_1, u_2, u_3.
constexpr double kE[3][9] = {
    {0, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 0, 1, 0, 0, 0, -1, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 0}};

void ExpectVector3(const Tensor& r, const char* who) {
  if (r.Elements() != 3)
    throw value::Error(std::string(who) + ": a rotation vector has 3 numbers, not " +
                       std::to_string(r.Elements()));
}

}  // namespace

void RotationOfVector(const double r[3], double rotation[9]) {
  const double theta = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double c = std::cos(theta);
  // For a small angle u and s stay zero, which avoids the division and leaves only cos θ on the
  // diagonal.
  double u[3] = {0, 0, 0};
  double s = 0.0;
  if (theta > Rodrigues::kSmallAngle) {
    for (int i = 0; i < 3; ++i) u[i] = r[i] / theta;
    s = std::sin(theta);
  }
  const double c1 = 1.0 - c;
  const double skew[9] = {0, -u[2], u[1], u[2], 0, -u[0], -u[1], u[0], 0};
  // R = c·I + (1 − c)·u·uᵀ + s·[u]×. For r = (0, 0, π/2), c is 0 and s is 1, and the rows come out
  // as (0, −1, 0), (1, 0, 0), (0, 0, 1).
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      rotation[3 * a + b] = (a == b ? c : 0.0) + c1 * u[a] * u[b] + s * skew[3 * a + b];
}

void RotationDerivativeOfVector(const double r[3], double derivative[27]) {
  const double theta = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  // Near zero R is about I + [r]×, whose derivative by r_i is the constant kE[i].
  if (theta <= Rodrigues::kSmallAngle) {
    for (int row = 0; row < 9; ++row)
      for (int i = 0; i < 3; ++i) derivative[3 * row + i] = kE[i][row];
    return;
  }
  const double u[3] = {r[0] / theta, r[1] / theta, r[2] / theta};
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double c1 = 1.0 - c;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double skew[9] = {0, -u[2], u[1], u[2], 0, -u[0], -u[1], u[0], 0};
  double outer[9];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) outer[3 * a + b] = u[a] * u[b];
  // Column i is the product rule applied to the three terms of R. The angle's derivative by r_i is
  // u_i and the axis's is (I − u·uᵀ)/θ, which is where the parts divided by θ come from.
  for (int i = 0; i < 3; ++i) {
    // D_i: the derivative of vec(u·uᵀ) by u_i.
    double d[9];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) d[3 * a + b] = (a == i ? u[b] : 0.0) + (b == i ? u[a] : 0.0);
    for (int row = 0; row < 9; ++row)
      derivative[3 * row + i] = -s * u[i] * identity[row] + (s - 2.0 * c1 / theta) * u[i] * outer[row] +
                                (c1 / theta) * d[row] + (c - s / theta) * u[i] * skew[row] +
                                (s / theta) * kE[i][row];
  }
}

Rodrigues::Rodrigues(Node r) : UnaryOperator(std::move(r)) {}

Tensor Rodrigues::Of(const Tensor& r) {
  ExpectVector3(r, Name());
  Tensor out = Tensor::Uninitialized({3, 3});
  const double theta = Norm(r);
  if (theta <= kSmallAngle) {
    out = Tensor::Identity(3);
  } else {
    RotationOfVector(r.Data(), out.Data());
  }
  return out;
}

Jacobian Rodrigues::Derivative(const Tensor& value, int) {
  ExpectVector3(value, Name());
  Tensor out = Tensor::Uninitialized({9, 3});
  RotationDerivativeOfVector(value.Data(), out.Data());
  return Jacobian(std::move(out));
}

Tensor Rodrigues::Decompose(const Tensor& R) {
  if (R.Dim() != 2 || R.Size(1) != 3 || R.Size(2) != 3)
    throw value::Error("Decompose: a rotation matrix is 3 × 3");
  // The antisymmetric part of a rotation equals 2·sin θ·u, so it points along the axis. A quarter
  // turn about the third axis gives (0, 0, 2) with trace 1, hence θ = acos 0 = π/2 and the result
  // (0, 0, π/2).
  const double a[3] = {R(3, 2) - R(2, 3), R(1, 3) - R(3, 1), R(2, 1) - R(1, 2)};
  const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double trace = R(1, 1) + R(2, 2) + R(3, 3);
  Tensor out({3});
  if (length > 0.0) {
    // The trace is 1 + 2·cos θ; rounding can push the quotient just past ±1, where acos would give
    // NaN.
    const double theta = std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
    for (int i = 0; i < 3; ++i) out(i + 1) = theta * a[i] / length;
    return out;
  }
  // The trace is 3 for the identity and −1 for a half turn, so 1 parts them with wide room for
  // rounding.
  if (trace >= 1.0) return out;  // the identity (a symmetric rotation is the identity or a half turn)
  // A half turn: R = 2·u·uᵀ − I. The largest axis component is taken positive; the others carry the
  // signs of R's entries in its row.
  double u[3];
  // A diagonal entry is 2·u_i² − 1; the lower bound keeps rounding from sending a negative number
  // to the root.
  for (int i = 0; i < 3; ++i) u[i] = std::sqrt(std::max(0.0, (R(i + 1, i + 1) + 1.0) / 2.0));
  // Row k holds 2·u_k·u_j, whose sign is that of u_j once u_k is positive; taking the largest
  // component keeps u_k away from zero. The axis (0.6, −0.8, 0) comes back as (−0.6, 0.8, 0), the
  // same half turn.
  const int k = static_cast<int>(std::max_element(u, u + 3) - u);
  for (int j = 0; j < 3; ++j)
    if (j != k && R(k + 1, j + 1) < 0.0) u[j] = -u[j];
  for (int i = 0; i < 3; ++i) out(i + 1) = std::numbers::pi * u[i];
  return out;
}

}  // namespace glimmora::avatar::posefitting
