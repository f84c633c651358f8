/*
 * Solves rotation and position together from six landmark pixels and the six head model points.
 * Initialize gives the solver its intrinsics and model; Update then runs each face through
 * Estimate, which refuses until Initialize has run. Update reads the view size anew but leaves the
 * intrinsics alone, so a resized view needs another Initialize.
 */
#include "detection/pose/pnp_posture.h"

#include "core/logging.h"
#include "detection/pose/head_model.h"
#include "detection/pose/landmark_pixels.h"
#include "detection/pose/trans_posture.h"

namespace glimmora::detection {
namespace {

// Must keep the order of the landmark column in kHeadModelPoints, since pixel i belongs to model
// point i.
constexpr int kLandmarks[] = {52, 55, 61, 58, 46, 16};

}  // namespace

void pnpposture::Initialize(const CameraView*) {
  const FrameSize view = ViewSize();
  const pnp::Intrinsics k = ViewIntrinsics(view);
  if (!IsValidFrameSize(view) || !solver_.SetIntrinsic(k.fx, k.fy, k.cx, k.cy))
    core::ERROR("pnpposture: the render view " + std::to_string(view.x) + " x " + std::to_string(view.y) +
                " has no size; no intrinsics set");
  solver_.SetModelPoints(HeadModelPoints(kHeadModelPoints.size()));
  points_.assign(kHeadModelPoints.size(), pnp::Point2::Zero());
  postures_.clear();
  initialized_ = true;
}

void pnpposture::Update(const FaceList& faces, const CameraView*) {
  postures_.clear();
  const FrameSize view = ViewSize();
  for (size_t i = 0; i < faces.size(); ++i) {
    std::string reason;
    postures_.push_back(Estimate(faces[i].get(), view, reason));
    if (!postures_.back()) LogNoPosture("pnpposture", i, reason);
  }
}

std::optional<Posture> pnpposture::Estimate(const faceinfo* face, const FrameSize& view,
                                            std::string& reason) {
  if (!initialized_ || !face) {
    reason = face ? "Initialize has not run" : "no face record";
    return std::nullopt;
  }
  std::optional<pnp::Points2> pixels = LandmarkPixels(*face, kLandmarks, view, reason);
  if (!pixels) return std::nullopt;
  points_ = std::move(*pixels);
  if (!solver_.Estimates(points_)) {
    reason = "the EPnP solver refused: " + solver_.LastError();
    return std::nullopt;
  }
  // Dereferenced without a check of its own, relying on Estimates having just returned true.
  return ToPosture(*solver_.GetPose());
}

}  // namespace glimmora::detection
