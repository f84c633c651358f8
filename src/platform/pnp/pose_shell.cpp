/*
 * Keeps the state that pose solvers share: intrinsics, model points, last pose and last error. A
 * solver supplies AcceptModel, calls CheckImagePoints before it solves, and ends in Fail or
 * Succeed. Those two keep pose and error in step, since a failure drops the pose and a success
 * clears the error.
 */
#include "platform/pnp/pose_shell.h"

#include <algorithm>
#include <utility>

namespace glimmora::pnp {
namespace {

// Image points closer than this to their centroid, all of them, are one point.
constexpr double kCoincidentPixels = 1e-6;

std::string Ordinal(size_t i) {
  return std::to_string(i);
}

}  // namespace

bool PoseShell::SetIntrinsic(double fx, double fy, double cx, double cy) {
  const Intrinsics candidate{fx, fy, cx, cy};
  // Refused values leave the earlier intrinsics in place, but the pose is dropped.
  if (!candidate.isValid()) return Fail("intrinsics need positive focal lengths and finite values");
  intrinsics_ = candidate;
  error_.clear();
  return true;
}

bool PoseShell::SetModelPoints(const Points3& points) {
  for (size_t i = 0; i < points.size(); ++i)
    if (!points[i].allFinite()) return Fail("model point " + Ordinal(i) + " is not finite");
  // The solver decides before model_ is assigned, so a refused set leaves the earlier points in
  // place.
  std::string refused = AcceptModel(points);
  if (!refused.empty()) return Fail(std::move(refused));
  model_ = points;
  error_.clear();
  return true;
}

bool PoseShell::CheckImagePoints(const Points2& pixels) {
  if (!intrinsics_.isValid()) return Fail("no intrinsics set");
  if (model_.empty()) return Fail("no model points set");
  if (pixels.size() != model_.size())
    return Fail("expected " + std::to_string(model_.size()) + " image points, got " +
                std::to_string(pixels.size()));
  Point2 centre = Point2::Zero();
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (!pixels[i].allFinite()) return Fail("image point " + Ordinal(i) + " is not finite");
    centre += pixels[i];
  }
  // The count cannot be zero here: an empty model was refused above and the sizes match.
  centre /= static_cast<double>(pixels.size());
  double spread = 0.0;
  // The farthest point decides, so a single pixel away from the others is enough to pass.
  for (const Point2& p : pixels) spread = std::max(spread, (p - centre).norm());
  if (spread < kCoincidentPixels) return Fail("image points coincide");
  return true;
}

bool PoseShell::Fail(std::string reason) {
  pose_.reset();
  error_ = std::move(reason);
  return false;
}

bool PoseShell::Succeed(const VisionPose& pose) {
  if (!pose.rotation.allFinite() || !pose.translation.allFinite()) return Fail("no finite pose");
  // One point at or behind the camera plane rejects the whole pose. The test uses vision-frame z,
  // positive in front, so it comes before the conversion to camera space.
  for (const Point3& p : model_)
    if (!((pose.rotation * p + pose.translation).z() > 0.0))
      return Fail("the pose puts the model behind the camera");
  pose_ = ToCameraPose(pose);
  error_.clear();
  return true;
}

}  // namespace glimmora::pnp
