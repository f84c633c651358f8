/*
 * Sums two rows per joint and the continuity pull into a 3x3 normal system, solves it by LDLT and
 * stores the answer in root_, where the next call's pull starts.
 */
#include "platform/optimization/root_estimate.h"

#include <algorithm>

#include <Eigen/Cholesky>

namespace glimmora::optimization {

void RootEstimate::SetCameraParam(double fx, double fy, double cx, double cy) {
  fx_ = fx;
  fy_ = fy;
  cx_ = cx;
  cy_ = cy;
}

Eigen::Vector3d RootEstimate::Minimize() {
  Eigen::Matrix3d normal = continueWeight_ * Eigen::Matrix3d::Identity();
  Eigen::Vector3d rhs = continueWeight_ * root_;
  // Joints are paired by index, and surplus entries of the longer pose are ignored.
  const std::size_t joints = std::min(pose3d_.size(), pose2d_.size());
  for (std::size_t j = 0; j < joints; ++j) {
    const Eigen::Vector3d& p = pose3d_[j];
    const double u = pose2d_[j].x() - cx_;
    const double v = pose2d_[j].y() - cy_;
    // With fx_ = 1000 and u = 100 the row is (1000, 0, -100), and a joint with x = 0, z = 50 adds
    // it times 5000 to rhs.
    const Eigen::Vector3d rowU(fx_, 0, -u);
    const Eigen::Vector3d rowV(0, fy_, -v);
    normal += rowU * rowU.transpose() + rowV * rowV.transpose();
    rhs += rowU * (u * p.z() - fx_ * p.x()) + rowV * (v * p.z() - fy_ * p.y());
  }
  const Eigen::LDLT<Eigen::Matrix3d> solver(normal);
  // A singular system (no joints and no continuity weight) leaves the last root.
  const double scale = normal.diagonal().cwiseAbs().maxCoeff();
  // The pivot limit is relative to the largest diagonal entry. One joint gives two equations for
  // three unknowns, so without a weight its smallest pivot is about zero and the last root stays.
  if (solver.info() != Eigen::Success || scale <= 0 || solver.vectorD().minCoeff() <= 1e-12 * scale)
    return root_;
  const Eigen::Vector3d root = solver.solve(rhs);
  if (root.allFinite()) root_ = root;
  return root_;
}

}  // namespace glimmora::optimization
