/*
 * Flattens a pose to a plane, fits it into a screen inset and hands the points to a point render.
 * Both Draw methods only choose the plane, then share the view's Show, which fits the points and
 * controls visibility. Initialize has to come first, as Show does nothing without a render node.
 */
#include "platform/posepipeline/debug_views.h"

#include <algorithm>

namespace glimmora::posepipeline {

std::vector<maths::vector2> ViewPoints(const std::vector<maths::vector2>& joints, const Inset& inset) {
  std::vector<maths::vector2> out;
  if (joints.empty()) return out;
  maths::vector2 low = joints.front(), high = joints.front();
  for (const maths::vector2& p : joints) {
    low = maths::vector2(std::min(low.x, p.x), std::min(low.y, p.y));
    high = maths::vector2(std::max(high.x, p.x), std::max(high.y, p.y));
  }
  const maths::vector2 middle = (low + high) * 0.5f;
  const float extent = std::max(high.x - low.x, high.y - low.y);
  // The longer side of the bounds fills the inset: an extent of 1.4 with half side 0.28 gives 0.56
  // / 1.4 = 0.4 on both axes.
  const float scale = extent > 1e-12f ? 2.0f * inset.halfSide / extent : 0.0f;
  const auto place = [&](const maths::vector2& p) { return inset.centre + (p - middle) * scale; };
  for (const maths::vector2& p : joints) out.push_back(place(p));
  if (joints.size() < static_cast<std::size_t>(kPoseJoints)) return out;
  for (const auto& [a, b] : kBones)
    for (int s = 1; s <= kBoneSamples; ++s) {
      // With five samples t runs from 1/6 to 5/6, leaving out the ends, which are already there as
      // joints.
      const float t = static_cast<float>(s) / static_cast<float>(kBoneSamples + 1);
      out.push_back(place(joints[a - 1] + (joints[b - 1] - joints[a - 1]) * t));
    }
  return out;
}

void PoseView::Initialize() {
  if (points_) points_->Destroy();
  points_ = std::make_shared<render::PointNode>();
  points_->CreateResource(kViewPoints, colour_, kPointMaterial);
  points_->SetShow(false);
}

void PoseView::Show(const std::vector<maths::vector2>& joints) {
  if (!points_) return;
  if (joints.size() < static_cast<std::size_t>(kPoseJoints)) {
    points_->SetShow(false);
    return;
  }
  // Cutting before the fit keeps extra joints from stretching the bounds, and holds the count at
  // 14 + 13 * 5 = 79, the size the node was created with.
  const std::vector<maths::vector2> first(joints.begin(), joints.begin() + kPoseJoints);
  points_->Update(ViewPoints(first, inset_));
  points_->SetShow(true);
}

void debugske::Draw(const std::vector<maths::vector3>& pose3d) {
  std::vector<maths::vector2> plane;
  for (const maths::vector3& p : pose3d) plane.emplace_back(p.x, p.y);
  view_.Show(plane);
}

void debug2d::Draw(const std::vector<maths::vector2>& pose2d) {
  std::vector<maths::vector2> plane;
  for (const maths::vector2& p : pose2d) plane.emplace_back(p.x, -p.y);
  view_.Show(plane);
}

}  // namespace glimmora::posepipeline
