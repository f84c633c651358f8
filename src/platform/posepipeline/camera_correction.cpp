/*
 * Fits the rigid motion that makes a 3D pose project onto its 2D joints. A linear solve for the
 * root alone supplies the start, because the Gauss-Newton loop that follows needs every joint in
 * front of the camera from its first step. Both stages use the focal length and centre held in the
 * object, which Correct reads but does not change. The fitted root and rotation are converted to
 * the answer's form only at the end.
 */
#include "platform/posepipeline/camera_correction.h"

#include <Eigen/Cholesky>
#include <Eigen/Geometry>

#include "core/logging.h"

namespace glimmora::posepipeline {
namespace {

// The matrix form of the cross product: Cross(v) * x equals v x x, which lets the Jacobian below
// express a small turn as a matrix.
Eigen::Matrix3d Cross(const Eigen::Vector3d& v) {
  Eigen::Matrix3d m;
  m << 0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0;
  return m;
}

}  // namespace

void camera_correction::Initialize(double heatmapHeight, double centreU, double focal) {
  focal_ = focal;
  u0_ = centreU;
  v0_ = heatmapHeight / 2;
  // The third row passes the depth through, so dividing the first two results by the third gives
  // the same cells as Project.
  view_ << focal_, 0, u0_, 0, 0, focal_, v0_, 0, 0, 0, 1, 0, 0, 0, 0, 1;
}

Eigen::Vector2d camera_correction::Project(const Eigen::Vector3d& point) const {
  return {focal_ * point.x() / point.z() + u0_, focal_ * point.y() / point.z() + v0_};
}

std::optional<CameraCorrection> camera_correction::Correct(const std::vector<Eigen::Vector2d>& pose2d,
                                                           const std::vector<Eigen::Vector3d>& pose3d) const {
  // Each joint gives two equations and the full motion has six unknowns, hence at least three
  // joints.
  if (pose2d.size() != pose3d.size() || pose3d.size() < 3) {
    core::ERROR(
        "camera_correction.Correct: two poses of the same length, three joints at least, are needed (" +
        std::to_string(pose2d.size()) + " 2D, " + std::to_string(pose3d.size()) + " 3D)");
    return std::nullopt;
  }
  // The root alone: f (X + cx) = (u - u0) (Z + cz), and the same in y, for every joint.
  Eigen::Matrix3d normal = Eigen::Matrix3d::Zero();
  Eigen::Vector3d rhs = Eigen::Vector3d::Zero();
  for (std::size_t i = 0; i < pose3d.size(); ++i) {
    const Eigen::Vector3d& p = pose3d[i];
    const double du = pose2d[i].x() - u0_, dv = pose2d[i].y() - v0_;
    const Eigen::Vector3d a(focal_, 0, -du), b(0, focal_, -dv);
    normal += a * a.transpose() + b * b.transpose();
    // The known part of each equation moves to the right. With focal 23 and du = 2.3, a joint at
    // the root gives 23 cx = 2.3 cz, so a depth of 3000 means cx = 300.
    rhs += a * (du * p.z() - focal_ * p.x()) + b * (dv * p.z() - focal_ * p.y());
  }
  Eigen::Vector3d root = normal.ldlt().solve(rhs);
  // The negated comparison also refuses a NaN depth, which a plain "less than" would let through.
  for (const Eigen::Vector3d& p : pose3d)
    if (!(p.z() + root.z() >= kNearest)) {
      core::ERROR("camera_correction.Correct: the pose's fit puts a joint at or behind the camera");
      return std::nullopt;
    }

  // Rotation and root together: Gauss-Newton on the reprojection error, R turned by exp(w) each step.
  Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
  for (int step = 0; step < kIterations; ++step) {
    Eigen::Matrix<double, 6, 6> jtj = Eigen::Matrix<double, 6, 6>::Zero();
    Eigen::Matrix<double, 6, 1> jtr = Eigen::Matrix<double, 6, 1>::Zero();
    for (std::size_t i = 0; i < pose3d.size(); ++i) {
      const Eigen::Vector3d q = rotation * pose3d[i];
      const Eigen::Vector3d x = q + root;
      const double inverse = 1.0 / x.z();
      Eigen::Matrix<double, 2, 3> dx;
      dx << focal_ * inverse, 0, -focal_ * x.x() * inverse * inverse, 0, focal_ * inverse,
          -focal_ * x.y() * inverse * inverse;
      Eigen::Matrix<double, 2, 6> j;
      // A small turn w applied on the left moves q by w x q = -Cross(q) w. It uses q without the
      // root, because the turn does not move the root.
      j.leftCols<3>() = -dx * Cross(q);
      j.rightCols<3>() = dx;
      const Eigen::Vector2d r = Project(x) - pose2d[i];
      jtj += j.transpose() * j;
      jtr += j.transpose() * r;
    }
    jtj.diagonal().array() += 1e-12;
    // The minus sign belongs to the residual's order, projected minus observed.
    const Eigen::Matrix<double, 6, 1> delta = -jtj.ldlt().solve(jtr);
    if (!delta.allFinite()) break;
    const Eigen::Vector3d turn = delta.head<3>();
    const Eigen::Matrix3d nextRotation =
        turn.norm() > 0 ? Eigen::Matrix3d(Eigen::AngleAxisd(turn.norm(), turn.normalized()) * rotation)
                        : rotation;
    const Eigen::Vector3d nextRoot = root + delta.tail<3>();
    bool inFront = true;
    for (const Eigen::Vector3d& p : pose3d)
      inFront = inFront && (nextRotation * p + nextRoot).z() >= kNearest;
    if (!inFront) break;
    rotation = nextRotation;
    root = nextRoot;
    if (turn.norm() < kStep && delta.tail<3>().norm() < kStep) break;
  }
  const Eigen::AngleAxisd angle(rotation);
  CameraCorrection out;
  // A root of (100, 50, 2800) answers (100, -50, 200): lower in the image is negative y, nearer
  // than the reference point is positive z.
  out.translation = Eigen::Vector3d(root.x(), -root.y(), kReferenceDepth - root.z());
  out.rotation = angle.angle() * angle.axis();
  return out;
}

}  // namespace glimmora::posepipeline
