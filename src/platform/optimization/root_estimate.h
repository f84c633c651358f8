#pragma once
// RootEstimate: the root of a body pose in the camera's frame, in millimetres, from the pose's 3D
// joints (millimetres about the root, as the pose estimator gives them) and its 2D joints (pixels of
// the estimator's image), with the estimator's camera parameters and a pull toward the last root.
//
// With the root r, a joint P = (X, Y, Z) projects to (fx (X + rx) / (Z + rz) + cx,
// fy (Y + ry) / (Z + rz) + cy). Multiplying out by the depth makes each joint's two image equations
// linear in r:
//   fx rx - (u - cx) rz = (u - cx) Z - fx X
//   fy ry - (v - cy) rz = (v - cy) Z - fy Y
// Minimize answers the r that minimises the sum of their squared residuals over the joints both poses
// hold, plus w |r - last|^2 (w the continuity weight), and keeps it as the next start. A pose whose
// joints project exactly from the last root answers that root unchanged. Without joints (and w = 0)
// the last root stays.
#include <vector>

#include <Eigen/Core>

namespace glimmora::optimization {

class RootEstimate {
 public:
  void SetCameraParam(double fx, double fy, double cx, double cy);
  void SetContinueWeight(double weight) { continueWeight_ = weight; }
  void SetRootPose(const Eigen::Vector3d& root) { root_ = root; }
  void SetPose3D(std::vector<Eigen::Vector3d> pose) { pose3d_ = std::move(pose); }
  void SetPose2D(std::vector<Eigen::Vector2d> pose) { pose2d_ = std::move(pose); }
  // The new root (millimetres), also the start of the next estimate.
  Eigen::Vector3d Minimize();

  const Eigen::Vector3d& Root() const { return root_; }

 private:
  double fx_ = 1, fy_ = 1, cx_ = 0, cy_ = 0;
  double continueWeight_ = 0;
  Eigen::Vector3d root_ = Eigen::Vector3d::Zero();
  std::vector<Eigen::Vector3d> pose3d_;
  std::vector<Eigen::Vector2d> pose2d_;
};

}  // namespace glimmora::optimization
