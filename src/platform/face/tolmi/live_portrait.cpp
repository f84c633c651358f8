/*
 * Builds a textured triangle mesh over a photo's landmarks and deforms it each frame. The steps
 * depend on each other: Init sets the photo size, Fit stores the landmarks, and Triangulation
 * needs both to lay out the rest mesh. Update then writes the current points as rest plus the
 * displacements of PortraitDisplacements, while UpdateModelview separately sets the head pose as a
 * matrix, leaving the points alone.
 */
#include "platform/face/tolmi/live_portrait.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

namespace glimmora::face::tolmi {
namespace {

// PortraitDisplacements reads the weights by position 0 to 3, so reordering these names would
// attach the weights to the wrong movements.
constexpr std::array<std::string_view, 4> kBlendshapes = {"jawOpen", "eyeBlink_L", "eyeBlink_R",
                                                          "mouthSmile"};
constexpr int kHeadCenter = 46;
// The inner lip ring: triangles of these points alone fill the mouth opening.
constexpr int kInnerLipFirst = 96, kInnerLipLast = 103;
// The blinks' (upper lid, lower lid) pairs.
constexpr std::array<std::array<int, 2>, 3> kLeftLids = {{{53, 57}, {72, 73}, {54, 56}}};
constexpr std::array<std::array<int, 2>, 3> kRightLids = {{{59, 63}, {75, 76}, {60, 62}}};
constexpr std::array<int, 8> kLowerLip = {91, 92, 93, 94, 95, 101, 102, 103};

bool InnerLip(std::uint32_t point) {
  return point >= kInnerLipFirst && point <= kInnerLipLast;
}

// Depth is dropped on purpose of the measure: the result is a width in the photo plane.
float Width(std::span<const maths::vector3> points, int a, int b) {
  return glm::length(maths::vector2(points[b]) - maths::vector2(points[a]));
}

}  // namespace

bool LivePortrait::Init(double width, double height, const std::string& /*morphable*/,
                        const std::string& /*basis*/, const std::string& /*faceTemplate*/,
                        const std::string& /*blendshapes*/, const std::string& /*reserved*/,
                        const std::string& /*track*/) {
  // Triangulation divides by this size to get texture coordinates and refuses to run while either
  // side is 0 or less.
  size_ = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  return true;
}

int LivePortrait::GetBSNumber() const {
  return static_cast<int>(kBlendshapes.size());
}

std::string LivePortrait::GetBSName(int index) const {
  if (index < 0 || index >= GetBSNumber()) return {};
  return std::string(kBlendshapes[static_cast<std::size_t>(index)]);
}

bool LivePortrait::Fit(const std::vector<float>& faceLandmarks, const std::vector<float>& foreheadLandmarks,
                       const maths::vector3& /*angles*/, const std::vector<float>& /*visibility*/,
                       const std::vector<float>& /*expression*/, const maths::vector2& /*rightIrisCentre*/,
                       const maths::vector2& /*leftIrisCentre*/, float /*tongue*/) {
  // Cleared first, so a refused list also blocks Triangulation until a later fit succeeds. A mesh
  // already built stays in place and Update can still move it.
  fitted_ = false;
  if (faceLandmarks.size() != 2 * kFacePoints || foreheadLandmarks.size() != 2 * kForeheadPoints)
    return false;
  face_ = faceLandmarks;
  forehead_ = foreheadLandmarks;
  fitted_ = true;
  return true;
}

bool LivePortrait::Triangulation(const tamrixcore::TexturePtr& /*hairMask*/,
                                 const std::vector<float>& /*rightIris*/,
                                 const std::vector<float>& /*leftIris*/) {
  if (!fitted_ || size_.x <= 0 || size_.y <= 0 || !layout_.borderPoints) return false;
  const std::vector<maths::vector2> border = layout_.borderPoints(size_.x, size_.y);
  if (border.size() != kBorderPoints) return false;
  std::vector<maths::vector2> flat;
  // The order of appending fixes the point numbers that the triangle table refers to: face 0-105,
  // forehead 106-128, frame 129-168.
  for (std::size_t i = 0; i + 1 < face_.size(); i += 2) flat.emplace_back(face_[i], face_[i + 1]);
  for (std::size_t i = 0; i + 1 < forehead_.size(); i += 2) flat.emplace_back(forehead_[i], forehead_[i + 1]);
  flat.insert(flat.end(), border.begin(), border.end());

  const float faceWidth = glm::length(flat[32] - flat[0]);
  rest_.clear();
  texCoords_.clear();
  enableProj_.clear();
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const bool inside = i < static_cast<std::size_t>(kFacePoints + kForeheadPoints);
    float depth = 0.0f;
    if (inside && faceWidth > 0.0f) {
      // The depth is a dome around the head centre, a quarter of the face width high. For a width
      // of 200 it is 50 at the centre, 37.5 at half a width away (r = 0.5) and 0 from one full
      // width on. Frame points stay at 0.
      const float r = glm::length(flat[i] - flat[kHeadCenter]) / faceWidth;
      depth = 0.25f * faceWidth * std::max(0.0f, 1.0f - r * r);
    }
    rest_.emplace_back(flat[i], depth);
    texCoords_.push_back(flat[i] / size_);
    enableProj_.push_back(inside ? 1.0f : 0.0f);
  }
  triangles_.clear();
  // Testing t + 2 drops an incomplete triple at the end of the table instead of reading past it.
  for (std::size_t t = 0; t + 2 < layout_.triangles.size(); t += 3) {
    const std::uint32_t a = layout_.triangles[t], b = layout_.triangles[t + 1], c = layout_.triangles[t + 2];
    // All three corners must lie on the inner lip ring; a triangle with just one or two there
    // belongs to the lips or skin and stays.
    if (InnerLip(a) && InnerLip(b) && InnerLip(c)) continue;
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  // Update writes current_ by index over rest_'s length, so the two must have the same size. The
  // copy and the identity matrix also clear any earlier expression and pose.
  current_ = rest_;
  modelview_ = maths::Matrix44(1.0f);
  return true;
}

maths::vector3 LivePortrait::GetFacePoint(int index, bool rest) const {
  const std::vector<maths::vector3>& points = rest ? rest_ : current_;
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return maths::vector3(0.0f);
  return points[static_cast<std::size_t>(index)];
}

float LivePortrait::FaceWidth() const {
  return rest_.size() > 32 ? Width(rest_, 0, 32) : 0.0f;
}

float LivePortrait::GetMouthScale() const {
  // Without a mesh the scale is a neutral 1; a mouth 60 pixels wide gives 1.5.
  return rest_.size() > 90 ? Width(rest_, 84, 90) / 40.0f : 1.0f;
}

std::vector<maths::vector3> PortraitDisplacements(std::span<const maths::vector3> rest,
                                                  std::span<const float> weights,
                                                  const maths::vector2& leftIrisOffset,
                                                  const maths::vector2& rightIrisOffset) {
  std::vector<maths::vector3> moved(rest.size(), maths::vector3(0.0f));
  // The fixed point numbers below go up to 105, so a shorter list gets zero displacements instead
  // of being indexed.
  if (rest.size() < static_cast<std::size_t>(LivePortrait::kFacePoints)) return moved;
  // A short weight list reads as 0 for the rest. Weights aren't clamped here, so one above 1
  // overshoots.
  const auto weight = [&](std::size_t k) { return k < weights.size() ? weights[k] : 0.0f; };
  const float faceWidth = Width(rest, 0, 32);

  // With a face width of 200 and a weight of 0.5 the drop is 12 pixels, added to y because y grows
  // downward.
  const float jaw = 0.12f * faceWidth * weight(0);
  for (int point : kLowerLip) moved[point].y += jaw;
  // The drop fades along the contour from the chin, point 16: with a drop of 12, the chin moves
  // 12, points 12 and 20 about 6.7, and the ends 8 and 24 about 1.3. Dividing by 9 leaves those
  // ends a ninth of the drop.
  for (int i = 8; i <= 24; ++i) moved[i].y += jaw * (1.0f - std::abs(i - 16) / 9.0f);

  // The upper lid travels toward its lower partner in all three coordinates and lands on it at
  // weight 1; the lower lid stays still. Both positions come from the rest points, so the jaw step
  // above doesn't affect the blink.
  for (auto [upper, lower] : kLeftLids) moved[upper] += weight(1) * (rest[lower] - rest[upper]);
  for (auto [upper, lower] : kRightLids) moved[upper] += weight(2) * (rest[lower] - rest[upper]);

  const float smile = 0.04f * faceWidth * weight(3);
  // The corners move outward and up by equal amounts, 8 pixels each way for a face width of 200 at
  // full weight.
  moved[84] += maths::vector3(-smile, -smile, 0.0f);
  moved[90] += maths::vector3(smile, -smile, 0.0f);

  // Iris offsets are fractions of the eye's own width: 0.1 across a 40 pixel eye moves the point 4
  // pixels. Depth is untouched.
  moved[104] += maths::vector3(leftIrisOffset * Width(rest, 52, 55), 0.0f);
  moved[105] += maths::vector3(rightIrisOffset * Width(rest, 58, 61), 0.0f);
  return moved;
}

bool LivePortrait::Update(const std::vector<float>& weights, const maths::vector2& leftIrisOffset,
                          const maths::vector2& rightIrisOffset) {
  if (rest_.empty() || weights.size() > kBlendshapes.size()) return false;
  const std::vector<maths::vector3> moved =
      PortraitDisplacements(rest_, weights, leftIrisOffset, rightIrisOffset);
  // Starting from the rest points each time keeps frames from adding up; Update with no weights
  // and zero offsets restores the rest mesh.
  for (std::size_t i = 0; i < rest_.size(); ++i) current_[i] = rest_[i] + moved[i];
  return true;
}

void LivePortrait::UpdateModelview(const maths::vector3& angles, const maths::vector3& translation,
                                   const maths::vector3& scale) {
  // The rest position is used as the pivot so that it doesn't wander with the expression. Before a
  // mesh exists it is (0, 0, 0).
  const maths::vector3 centre = GetFacePoint(kHeadCenter, true);
  // Each glm call multiplies on the right, so a point meets the steps in reverse: moved to the
  // pivot, scaled, pitched, yawed, rolled, then moved back with the translation. Swapping the
  // calls would change the pose, and scaling outside the pivot shift would displace the head.
  maths::Matrix44 m = glm::translate(maths::Matrix44(1.0f), centre + translation);
  m = glm::rotate(m, angles.y, maths::vector3(0, 0, 1));
  m = glm::rotate(m, angles.z, maths::vector3(0, 1, 0));
  m = glm::rotate(m, angles.x, maths::vector3(1, 0, 0));
  m = glm::scale(m, scale);
  modelview_ = glm::translate(m, -centre);
}

}  // namespace glimmora::face::tolmi
