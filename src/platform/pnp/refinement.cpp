#include "platform/pnp/refinement.h"

#include <Eigen/Cholesky>
#include <cmath>
#include <limits>

namespace glimmora::pnp {
namespace {

constexpr int kMaxIterations = 30;
constexpr double kInitialDamping = 1e-3;

// The normal equations of the residuals (observed minus seen) over the refined parameters: three
// rotation increments (a turn applied on the left) then three translation increments, or (P = 3) the
// translation increments alone. Summed point by point in fixed-size storage: J^T J and J^T r without
// ever holding J, so a step costs no allocation. J^T J is symmetric and only its lower half is summed
// (the upper stays 0): the LDLT below reads that half alone.
template <int P>
struct Linearisation {
  Eigen::Matrix<double, P, P> normal = Eigen::Matrix<double, P, P>::Zero();
  Eigen::Matrix<double, P, 1> gradient = Eigen::Matrix<double, P, 1>::Zero();
};

template <int P>
Linearisation<P> Linearise(const Intrinsics& k, const Points3& model, const Points2& observed,
                           const VisionPose& pose) {
  Linearisation<P> out;
  for (size_t i = 0; i < model.size(); ++i) {
    const Eigen::Vector3d rotated = pose.rotation * model[i];
    const Eigen::Vector3d p = rotated + pose.translation;
    const double invZ = 1.0 / p.z();
    const Eigen::Vector2d residual(observed[i].x() - (k.cx + k.fx * p.x() * invZ),
                                   observed[i].y() - (k.cy + k.fy * p.y() * invZ));
    Eigen::Matrix<double, 2, 3> dPixel;
    dPixel << k.fx * invZ, 0.0, -k.fx * p.x() * invZ * invZ, 0.0, k.fy * invZ, -k.fy * p.y() * invZ * invZ;
    Eigen::Matrix<double, 2, P> rows;
    if constexpr (P == 6) {
      Eigen::Matrix3d skew;
      skew << 0.0, -rotated.z(), rotated.y(), rotated.z(), 0.0, -rotated.x(), -rotated.y(), rotated.x(), 0.0;
      rows.template leftCols<3>() = dPixel * -skew;
      rows.template rightCols<3>() = dPixel;
    } else {
      rows = dPixel;
    }
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < P; ++c) {
        for (int d = 0; d <= c; ++d) out.normal(c, d) += rows(r, c) * rows(r, d);
        out.gradient(c) += rows(r, c) * residual(r);
      }
  }
  return out;
}

template <int P>
VisionPose Step(const VisionPose& pose, const Eigen::Matrix<double, P, 1>& delta) {
  VisionPose next = pose;
  if constexpr (P == 6) {
    const Eigen::Vector3d turn = delta.template head<3>();
    const double angle = turn.norm();
    if (angle > 0.0)
      next.rotation = Eigen::AngleAxisd(angle, turn / angle).toRotationMatrix() * pose.rotation;
    next.translation += delta.template tail<3>();
  } else {
    next.translation += delta;
  }
  return next;
}

template <int P>
VisionPose Refine(const Intrinsics& k, const Points3& model, const Points2& observed, VisionPose pose) {
  double error = SquaredReprojectionError(k, model, observed, pose);
  if (!std::isfinite(error)) return pose;
  double damping = kInitialDamping;
  // A refused step leaves the pose as it was, and with it the linearisation: made again only after
  // a move.
  Linearisation<P> lin;
  bool moved = true;
  for (int iteration = 0; iteration < kMaxIterations && error > 0.0; ++iteration) {
    if (moved) lin = Linearise<P>(k, model, observed, pose);
    moved = false;
    Eigen::Matrix<double, P, P> damped = lin.normal;
    damped.diagonal() += damping * lin.normal.diagonal();
    const Eigen::Matrix<double, P, 1> delta =
        Eigen::LDLT<Eigen::Matrix<double, P, P>, Eigen::Lower>(damped).solve(lin.gradient);
    if (!delta.allFinite()) break;
    const VisionPose candidate = Step<P>(pose, delta);
    const double candidateError = SquaredReprojectionError(k, model, observed, candidate);
    if (candidateError < error) {
      const bool converged = error - candidateError <= 1e-12 * error;
      pose = candidate;
      error = candidateError;
      moved = true;
      damping *= 0.1;
      if (converged) break;
    } else {
      damping *= 10.0;
      if (damping > 1e8) break;
    }
  }
  return pose;
}

}  // namespace

double SquaredReprojectionError(const Intrinsics& k, const Points3& model, const Points2& observed,
                                const VisionPose& pose) {
  double sum = 0.0;
  for (size_t i = 0; i < model.size(); ++i) {
    const Eigen::Vector3d p = pose.rotation * model[i] + pose.translation;
    if (!(p.z() > 0.0)) return std::numeric_limits<double>::infinity();
    const Point2 seen(k.cx + k.fx * p.x() / p.z(), k.cy + k.fy * p.y() / p.z());
    sum += (seen - observed[i]).squaredNorm();
  }
  return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

VisionPose RefinePose(const Intrinsics& k, const Points3& model, const Points2& observed, VisionPose pose) {
  return Refine<6>(k, model, observed, pose);
}

VisionPose RefineTranslation(const Intrinsics& k, const Points3& model, const Points2& observed,
                             VisionPose pose) {
  return Refine<3>(k, model, observed, pose);
}

}  // namespace glimmora::pnp
