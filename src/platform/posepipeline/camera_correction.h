#pragma once
// camera_correction: the camera correction of the pose-driving test entry
// ("avatar.skeletonfit.camera_correction"): where the person stands before the estimator's camera.
//
// Initialize(heatmapHeight, centreU, focal) makes that camera, a pinhole in heatmap cells: focal length
// `focal`, principal point (centreU, heatmapHeight / 2); (46, 12, 23) is the estimator's 23 x 46
// heatmap seen with focal 23 about (12, 23). viewmat is its 4 x 4 matrix from the camera's axes
// (millimetres; x right, y down, z away) to homogeneous heatmap cells.
//
// Correct(pose2d, pose3d) fits a rigid motion (R, c) of the 3D pose (millimetres about its root, camera
// axes) so that its joints project onto the 2D ones, by least squares over the joints: first c alone
// from each joint's two image equations multiplied out by the depth (linear, R = I), then R and c
// together by Gauss-Newton on the reprojection error (at most kIterations steps; it stops once a step
// moves the root less than kStep millimetres and turns it less than kStep radians). It answers the
// translation, the fitted root relative to the camera's reference point kReferenceDepth straight ahead,
// in the avatar's axes (x right, y up, z toward the camera), millimetres: (cx, -cy, kReferenceDepth -
// cz), so that a person recorded at the reference point answers (0, 0, 0); and the rotation, the
// rotation vector of R (radians, camera axes).
//
// Refused (nothing, logged): poses of different lengths or of fewer than three joints, a pose whose
// linear fit puts a joint at or behind the camera. A Gauss-Newton step that would do so ends the fit
// at the step before.
#include <optional>
#include <vector>

#include <Eigen/Core>

namespace glimmora::posepipeline {

struct CameraCorrection {
  Eigen::Vector3d translation = Eigen::Vector3d::Zero();  // millimetres, avatar axes
  Eigen::Vector3d rotation = Eigen::Vector3d::Zero();     // rotation vector, radians
};

class camera_correction {
 public:
  static constexpr double kReferenceDepth = 3000.0;
  static constexpr int kIterations = 10;
  static constexpr double kStep = 1e-9;
  static constexpr double kNearest = 1.0;  // millimetres in front of the camera

  void Initialize(double heatmapHeight, double centreU, double focal);
  std::optional<CameraCorrection> Correct(const std::vector<Eigen::Vector2d>& pose2d,
                                          const std::vector<Eigen::Vector3d>& pose3d) const;

  const Eigen::Matrix4d& viewmat() const { return view_; }
  double Focal() const { return focal_; }
  Eigen::Vector2d Centre() const { return {u0_, v0_}; }
  // The pixel (heatmap cells) of a point in the camera's axes, millimetres.
  Eigen::Vector2d Project(const Eigen::Vector3d& point) const;

 private:
  double focal_ = 23, u0_ = 12, v0_ = 23;
  Eigen::Matrix4d view_ = Eigen::Matrix4d::Identity();
};

}  // namespace glimmora::posepipeline
