/*
 * Fits EPnP into PoseShell: AcceptModel prepares the control points once per model, and Estimates
 * reuses them for each set of pixels, refining the best hypothesis before it is stored.
 */
#include "platform/pnp/epnp_shell.h"

#include "platform/pnp/refinement.h"

namespace glimmora::pnp {

std::string EPnPShell::AcceptModel(const Points3& points) {
  if (points.size() < 4) return "the EPnP solver needs at least 4 model points";
  std::optional<EpnpModel> model = MakeEpnpModel(points);
  if (!model) return "the model points do not span three dimensions";
  epnp_ = std::move(model);
  return "";
}

bool EPnPShell::Estimates(const Points2& pixels) {
  if (!CheckImagePoints(pixels)) return false;
  // epnp_ holds a value here because CheckImagePoints fails until a model has been accepted.
  const std::optional<VisionPose> pose = SolveEpnp(*epnp_, GetIntrinsic(), pixels);
  if (!pose) return Fail("no pose puts the model in front of the camera");
  return Succeed(RefinePose(GetIntrinsic(), GetModelPoints(), pixels, *pose));
}

}  // namespace glimmora::pnp
