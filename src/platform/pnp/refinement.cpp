#include "platform/pnp/refinement.h"

#include <cmath>
#include <limits>

namespace glimmora::pnp {
namespace {

constexpr int kMaxIterations = 30;
constexpr double kInitialDamping = 1e-3;

// Residuals (observed minus seen) and their Jacobian over the refined parameters: three rotation
// increments (a turn applied on the left) then three translation increments, or the translation
// increments alone.
struct Linearisation {
  Eigen::VectorXd residual;
  Eigen::MatrixXd jacobian;
};

Linearisation Linearise(const Intrinsics& k, const Points3& model, const Points2& observed,
                        const VisionPose& pose, bool withRotation) {
  const Eigen::Index params = withRotation ? 6 : 3;
  const Eigen::Index n = static_cast<Eigen::Index>(model.size());
  Linearisation out{Eigen::VectorXd(2 * n), Eigen::MatrixXd(2 * n, params)};
  for (Eigen::Index i = 0; i < n; ++i) {
    const Eigen::Vector3d rotated = pose.rotation * model[i];
    const Eigen::Vector3d p = rotated + pose.translation;
    const double invZ = 1.0 / p.z();
    out.residual(2 * i) = observed[i].x() - (k.cx + k.fx * p.x() * invZ);
    out.residual(2 * i + 1) = observed[i].y() - (k.cy + k.fy * p.y() * invZ);
    Eigen::Matrix<double, 2, 3> dPixel;
    dPixel << k.fx * invZ, 0.0, -k.fx * p.x() * invZ * invZ, 0.0, k.fy * invZ, -k.fy * p.y() * invZ * invZ;
    Eigen::Matrix3d skew;
    skew << 0.0, -rotated.z(), rotated.y(), rotated.z(), 0.0, -rotated.x(), -rotated.y(), rotated.x(), 0.0;
    if (withRotation) {
      out.jacobian.block<2, 3>(2 * i, 0) = dPixel * -skew;
      out.jacobian.block<2, 3>(2 * i, 3) = dPixel;
    } else {
      out.jacobian.block<2, 3>(2 * i, 0) = dPixel;
    }
  }
  return out;
}

VisionPose Step(const VisionPose& pose, const Eigen::VectorXd& delta, bool withRotation) {
  VisionPose next = pose;
  if (withRotation) {
    const Eigen::Vector3d turn = delta.head<3>();
    const double angle = turn.norm();
    if (angle > 0.0)
      next.rotation = Eigen::AngleAxisd(angle, turn / angle).toRotationMatrix() * pose.rotation;
    next.translation += delta.tail<3>();
  } else {
    next.translation += delta;
  }
  return next;
}

VisionPose Refine(const Intrinsics& k, const Points3& model, const Points2& observed, VisionPose pose,
                  bool withRotation) {
  double error = SquaredReprojectionError(k, model, observed, pose);
  if (!std::isfinite(error)) return pose;
  double damping = kInitialDamping;
  for (int iteration = 0; iteration < kMaxIterations && error > 0.0; ++iteration) {
    const Linearisation lin = Linearise(k, model, observed, pose, withRotation);
    const Eigen::MatrixXd normal = lin.jacobian.transpose() * lin.jacobian;
    const Eigen::VectorXd gradient = lin.jacobian.transpose() * lin.residual;
    Eigen::MatrixXd damped = normal;
    damped.diagonal() += damping * normal.diagonal();
    const Eigen::VectorXd delta = damped.ldlt().solve(gradient);
    if (!delta.allFinite()) break;
    const VisionPose candidate = Step(pose, delta, withRotation);
    const double candidateError = SquaredReprojectionError(k, model, observed, candidate);
    if (candidateError < error) {
      const bool converged = error - candidateError <= 1e-12 * error;
      pose = candidate;
      error = candidateError;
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
  return Refine(k, model, observed, pose, true);
}

VisionPose RefineTranslation(const Intrinsics& k, const Points3& model, const Points2& observed,
                             VisionPose pose) {
  return Refine(k, model, observed, pose, false);
}

}  // namespace glimmora::pnp
