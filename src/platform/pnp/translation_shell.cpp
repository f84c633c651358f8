/*
 * Finds a position under a fixed rotation: each image point gives two linear equations, and their
 * QR solution is the start for the reprojection refinement.
 */
#include "platform/pnp/translation_shell.h"

#include <Eigen/QR>
#include <cmath>

#include "platform/pnp/refinement.h"
#include "platform/pnp/yaw_pitch_roll.h"

namespace glimmora::pnp {

std::string TranslationShell::AcceptModel(const Points3& points) {
  return points.size() < 2 ? "the translation solver needs at least 2 model points" : "";
}

bool TranslationShell::Estimates(double pitch, double yaw, double roll, const Points2& pixels) {
  if (!std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(roll))
    return Fail("angles are not finite");
  if (!CheckImagePoints(pixels)) return false;
  const Intrinsics& k = GetIntrinsic();
  const Points3& model = GetModelPoints();

  VisionPose pose;
  pose.rotation = VisionFromCamera(YawPitchRoll(-yaw, pitch, roll).toRotationMatrix());
  // fx*(q.x + t.x) + (cx - u)*(q.z + t.z) = 0 and the same in y, for q = R*P: linear in t.
  const Eigen::Index n = static_cast<Eigen::Index>(model.size());
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(2 * n, 3);
  Eigen::VectorXd b(2 * n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const Eigen::Vector3d q = pose.rotation * model[i];
    const double du = k.cx - pixels[i].x(), dv = k.cy - pixels[i].y();
    a.row(2 * i) << k.fx, 0.0, du;
    a.row(2 * i + 1) << 0.0, k.fy, dv;
    // For fx = 100, cx = 50, u = 70 and q = (1, 0, 10), du is -20 and this is 100, which t = (1,
    // 0, 0) satisfies: 50 + 100 * 2 / 10 = 70.
    b(2 * i) = -(k.fx * q.x() + du * q.z());
    b(2 * i + 1) = -(k.fy * q.y() + dv * q.z());
  }
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  if (qr.rank() < 3) return Fail("the image points do not fix the position");
  pose.translation = qr.solve(b);
  // Multiplying by depth lets a solution with negative depth satisfy the equations too. The
  // infinite error catches it here, since the refinement would return such a start unchanged.
  if (!std::isfinite(SquaredReprojectionError(k, model, pixels, pose)))
    return Fail("the pose puts the model behind the camera");
  return Succeed(RefineTranslation(k, model, pixels, pose));
}

}  // namespace glimmora::pnp
