/*
 * Hands five landmark pixels and the head angles of each face to the translation solver and keeps
 * the postures until the list is emptied. Estimate refuses until Initialize has run. Initialize
 * and Reset both empty the list and so allow a new estimate, whereas OnResizeView changes the
 * intrinsics and leaves kept postures as they are.
 */
#include "detection/pose/trans_posture.h"

#include "core/logging.h"
#include "detection/pose/head_model.h"
#include "detection/pose/landmark_pixels.h"
#include "maths/view_camera.h"

namespace glimmora::detection {
namespace {

// Matches the first kTranslationModelPointCount rows of kHeadModelPoints in number and order.
constexpr int kLandmarks[] = {52, 55, 61, 58, 46};

}  // namespace

// A 720 x 1280 view gives fx = fy = 1280, cx = 360 and cy = 640.
pnp::Intrinsics ViewIntrinsics(const FrameSize& view) {
  const maths::ViewIntrinsics k = maths::IntrinsicsOfView(view);
  return {k.fx, k.fy, k.cx, k.cy};
}

FrameSize transposture::ViewSize() const {
  return source_ ? source_() : resized_;
}

void transposture::SetIntrinsicsFor(const FrameSize& view) {
  const pnp::Intrinsics k = ViewIntrinsics(view);
  // The size is tested first, so the solver is not touched for a view without one.
  if (!IsValidFrameSize(view) || !solver_.SetIntrinsic(k.fx, k.fy, k.cx, k.cy))
    core::ERROR("transposture: the render view " + std::to_string(view.x) + " x " + std::to_string(view.y) +
                " has no size; the intrinsics stay as they were");
}

void transposture::Initialize(const CameraView*) {
  SetIntrinsicsFor(ViewSize());
  solver_.SetModelPoints(HeadModelPoints(kTranslationModelPointCount));
  points_.assign(kTranslationModelPointCount, pnp::Point2::Zero());
  postures_.clear();
  initialized_ = true;
}

void transposture::OnResizeView(float w, float h) {
  // A source takes precedence in ViewSize, so the size is stored only without one; the intrinsics
  // follow w and h either way.
  if (!source_) resized_ = {w, h};
  SetIntrinsicsFor({w, h});
}

void transposture::Update(const FaceList& faces, const CameraView*) {
  // Empty entries count too: a face that failed is not tried again before the list is emptied.
  // After an update with no faces the list is still empty, and the next call estimates.
  if (!postures_.empty()) return;
  const FrameSize view = ViewSize();
  for (size_t i = 0; i < faces.size(); ++i) {
    std::string reason;
    postures_.push_back(Estimate(faces[i].get(), view, reason));
    if (!postures_.back()) LogNoPosture("transposture", i, reason);
  }
}

std::optional<Posture> transposture::Estimate(const faceinfo* face, const FrameSize& view,
                                              std::string& reason) {
  if (!initialized_) {
    reason = "Initialize has not run";
    return std::nullopt;
  }
  if (!face || !face->picthrollyaw) {
    reason = face ? "the face has no head angles" : "no face record";
    return std::nullopt;
  }
  std::optional<pnp::Points2> pixels = LandmarkPixels(*face, kLandmarks, view, reason);
  if (!pixels) return std::nullopt;
  points_ = std::move(*pixels);
  const maths::vector3& angles = *face->picthrollyaw;  // pitch, roll, yaw in degrees
  // The solver takes pitch, yaw, roll, so the record's z goes before its y.
  if (!solver_.Estimates(Radians(angles.x), Radians(angles.z), Radians(angles.y), points_)) {
    reason = "the translation solver refused: " + solver_.LastError();
    return std::nullopt;
  }
  return ToPosture(*solver_.GetPose());
}

}  // namespace glimmora::detection
