#pragma once
// What the pose solvers share: intrinsics, model points, the checks every solve starts with, and the
// pose of the last solve. A failed solve leaves no pose (GetTransform answers zero and GetRotation the
// identity, never a NaN) and says why in LastError.
#include <optional>
#include <string>

#include "platform/pnp/camera_space.h"

namespace glimmora::pnp {

class PoseShell {
 public:
  virtual ~PoseShell() = default;

  // Refused (false, the previous intrinsics kept) unless both focal lengths are positive and all four
  // values finite.
  bool SetIntrinsic(double fx, double fy, double cx, double cy);
  const Intrinsics& GetIntrinsic() const { return intrinsics_; }

  // The model points, in the order of the image points of every solve. Refused (false, the previous
  // points kept) when the solver cannot work with them.
  bool SetModelPoints(const Points3& points);
  const Points3& GetModelPoints() const { return model_; }

  // The pose of the last solve, if it succeeded.
  const std::optional<CameraPose>& GetPose() const { return pose_; }
  Point3 GetTransform() const { return pose_ ? pose_->position : Point3::Zero(); }
  Eigen::Quaterniond GetRotation() const { return pose_ ? pose_->rotation : Eigen::Quaterniond::Identity(); }
  // Why the last call failed; empty after a success.
  const std::string& LastError() const { return error_; }

 protected:
  // Solver-specific acceptance of model points: empty when they serve, else the reason.
  virtual std::string AcceptModel(const Points3& points) = 0;

  // The checks of a solve's image points: intrinsics and model set, one finite point per model
  // point, not all in one place. False with the reason recorded.
  bool CheckImagePoints(const Points2& pixels);
  bool Fail(std::string reason);
  // Keeps the pose when it is finite and puts every model point in front of the camera.
  bool Succeed(const VisionPose& pose);

 private:
  Intrinsics intrinsics_;
  Points3 model_;
  std::optional<CameraPose> pose_;
  std::string error_;
};

}  // namespace glimmora::pnp
