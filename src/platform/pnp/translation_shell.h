#pragma once
// TranslationShell: the position of a model whose rotation is known from the head angles. The
// rotation is YawPitchRoll(-yaw, pitch, roll) (yaw_pitch_roll.h), the face detectors' angles turned
// into camera space as the ray-based head estimator does too; the position is the least-squares
// solution of the projection equations, refined on the reprojection error.
#include "platform/pnp/pose_shell.h"

namespace glimmora::pnp {

class TranslationShell : public PoseShell {
 public:
  // Angles in radians as the detectors give them, then one pixel per model point. False (no pose,
  // LastError set) for angles or points that are not finite, a count that differs from the model's,
  // points in one place, or a solution behind the camera.
  bool Estimates(double pitch, double yaw, double roll, const Points2& pixels);

 protected:
  std::string AcceptModel(const Points3& points) override;
};

}  // namespace glimmora::pnp
