/*
 * Bends the landmarks of one face for the eye, face and chin lift and collects the matching
 * numbers for the picture's warp. _getWarpedKeyPoints rewrites the landmark list step by step, so
 * later steps read points that earlier steps have already moved, and the extra points come last
 * because they follow the moved contour. FrameLists::Append turns the same landmarks and factors
 * into uniform lists and has to run on a face before its landmarks are moved. Both scale the radii
 * from EyeRadii by kEyeRadiusFactor, so a change there reaches landmarks and uniforms alike.
 */
#include "facelift/single_pass_lift.h"

#include <algorithm>
#include <cmath>

namespace glimmora::facelift::single_pass {
namespace {

// Applied to the measured eye radius together with the eye factor: at factor 2.1 the eye lens
// reaches 2.1 x 0.72 = 1.512 times that radius.
constexpr float kEyeRadiusFactor = 0.72f;
constexpr float kYawFalloff = 40.0f;
constexpr float kPitchScale = 14.0f;

// Landmark indices the lift reads.
constexpr std::size_t kLeftEyeCentre = 74, kRightEyeCentre = 77;
constexpr std::size_t kLeftEyeEdge = 54, kRightEyeEdge = 59;
constexpr std::size_t kNoseTip = 43, kChinTip = 16;
// Both eyes share this list. The lens centres 74 and 77 are not in it and so stay put, but the
// edge points 54 and 59, which the radii are measured to, are.
constexpr std::array<std::size_t, 16> kEyePoints{52, 53, 54, 55, 56, 57, 58, 59,
                                                 60, 61, 62, 63, 72, 73, 75, 76};
// This is the order of the nose uniform's entries, and AppendReach counts on positions 1 to 4
// being the wings 80 to 83.
constexpr std::array<std::size_t, 7> kNoseList{45, 80, 81, 82, 83, 49, 43};

// The chin tip pair serves as a direct radius and delta for landmark 16, but as multiples of the
// src-dst distance for the extra points. The nose pair is multiplied by the distance between
// landmarks 82 and 83.
constexpr float kChinTipRadius = 0.396f, kChinTipDelta = 0.0198f;
constexpr float kNoseRadius = 0.72f, kNoseDelta = 0.054f;

// With dx 0.3, dy 0.2 and aspect ratio 2 this gives sqrt(0.09 + 0.16) = 0.5.
float ScaledDistance(const Point& a, const Point& b, float aspect_ratio) {
  const float dx = a.x - b.x, dy = (a.y - b.y) * aspect_ratio;
  return std::sqrt(dx * dx + dy * dy);
}

bool Within(int position, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [low, high] : ranges)
    if (position >= low && position <= high) return true;
  return false;
}

}  // namespace

const std::array<LensPair, 9> faceonepara{{{0.3744f, 0.018f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0252f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0216f},
                                           {0.3744f, 0.0216f}}};
const std::array<LensPair, 7> facetwopara{{{0.3708f, 0.01854f},
                                           {0.36f, 0.018f},
                                           {0.342f, 0.0171f},
                                           {0.36f, 0.0171f},
                                           {0.3708f, 0.01836f},
                                           {0.432f, 0.022248f},
                                           {0.432f, 0.022248f}}};
const std::array<LensPair, 15> mousepara{{{0.6f, 0.0114f},
                                          {0.6f, 0.0252f},
                                          {0.6f, 0.0252f},
                                          {0.6f, 0.0252f},
                                          {0.6f, 0.0114f},
                                          {0.6f, 0.036f},
                                          {0.6f, 0.0372f},
                                          {0.6f, 0.0372f},
                                          {0.6f, 0.0372f},
                                          {0.6f, 0.036f},
                                          {0.66f, 0.0228f},
                                          {0.66f, 0.0228f},
                                          {0.66f, 0.0228f},
                                          {0.66f, 0.0228f},
                                          {0.66f, 0.0228f}}};

maths::vector2array TableUniform(std::span<const LensPair> table) {
  maths::vector2array values;
  for (const LensPair& pair : table) values.PushBack({pair.radius, pair.delta});
  return values;
}

float GetVector2dLength(const maths::vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Point arrayToVec2(float x, float y) {
  return {x, y};
}

Point ChangeRange(const Point& p) {
  return {2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f};
}

Point RestoreRange(const Point& p) {
  return {0.5f * p.x + 0.5f, 0.5f * p.y + 0.5f};
}

// The margin is taken from the box before widening: x from 0 to 0.5 with margin 0.1 gives -0.05 to
// 0.55. The start values suit coordinates within -1 to 1; with every x above 1 the minimum would
// stay 1.
maths::vector4 GetBoundingBox(std::span<const Point> points, float margin) {
  float minX = 1.0f, maxX = -1.0f, minY = 1.0f, maxY = -1.0f;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const float width = maxX - minX, height = maxY - minY;
  return {minX - margin * width, maxX + margin * width, minY - margin * height, maxY + margin * height};
}

// The first test keeps r / R from dividing by zero, as with the zero radii of a short landmark
// list. The push fades towards the rim: with k 0.5, a point at r = R / 2 has t = -0.5 and lands at
// 1.125 times its offset, while at r = R the factor is 1, so there is no jump at the border.
Point _UpdateEyesKeypoints(const Point& p, const Point& c, float R, float k, float aspect_ratio) {
  if (!(R > 0.0f)) return p;
  const float r = ScaledDistance(p, c, aspect_ratio);
  if (r > R) return p;
  const float t = r / R - 1.0f;
  return c + (1.0f + k * t * t) * (p - c);
}

// The pull is full (a = 1) where r equals delta and drops to 0 at r = R, so the lens has no
// visible edge. For p on src itself, R 0.5 and delta 0.1 give w = 0.25, a = (0.25 / 0.26)^2 =
// 0.925 and a move of 0.0925. Only r is scaled by the aspect ratio.
Point _UpdateFaceKeypoints(const Point& p, const Point& src, const Point& dst, float R, float delta,
                           float aspect_ratio) {
  const float r = ScaledDistance(p, src, aspect_ratio);
  if (r > R) return p;
  const Point towards = src - dst;
  const float length = GetVector2dLength(towards);
  // Coinciding points give no direction, and the division by length below would blow up.
  if (length < 1e-6f) return p;
  const float w = R * R - r * r;
  const float denominator = w + (r - delta) * (r - delta);
  // As w is at least 0 here, this stops only r = R = delta, for instance all three being 0, or a
  // NaN.
  if (!(denominator > 0.0f)) return p;
  const float a = (w / denominator) * (w / denominator);
  return p - a * delta * (towards / length);
}

// The lens grows with the face: at a src-dst distance of 0.5, radius 0.3708 reaches 0.1854.
Point _UpdateFaceKeypoints2(const Point& p, const Point& src, const Point& dst, float R, float delta,
                            float aspect_ratio) {
  const float L = GetVector2dLength(src - dst);
  return _UpdateFaceKeypoints(p, src, dst, L * R, delta * L, aspect_ratio);
}

// The y component is not used. Yaw 20 gives rate 0.5, and 40 or more to either side gives 0; pitch
// 7 gives 1.5, while a negative pitch stays at 1.
FacePose PoseOf(const std::optional<maths::vector3>& pitchRollYaw) {
  if (!pitchRollYaw) return {};
  const float pitch = pitchRollYaw->x, yaw = pitchRollYaw->z;
  return {std::max(0.0f, 1.0f - std::abs(yaw) / kYawFalloff), 1.0f + std::max(0.0f, pitch / kPitchScale)};
}

// A list that is too short gives zero radii, which _UpdateEyesKeypoints treats as no lens.
std::pair<float, float> EyeRadii(const LandmarkList& keypoints) {
  if (keypoints.size() < kLandmarkCount) return {0.0f, 0.0f};
  return {GetVector2dLength(keypoints[kLeftEyeCentre] - keypoints[kLeftEyeEdge]),
          GetVector2dLength(keypoints[kRightEyeCentre] - keypoints[kRightEyeEdge])};
}

namespace {

// The lower extra points (positions 71 to 134 counted from 1), moved by the chin's relative lenses
// round the contour as moved.
void WarpExtraPoints(LandmarkList& extrapoints, const LandmarkList& keypoints, const FaceWarp& warp) {
  // Chin factor 0.48, pitch factor 1.5 and rate 0.5 give 0.36. At rate 0 every delta below is 0
  // and the lenses move nothing.
  const float strength = static_cast<float>(warp.factors.chincoef) * warp.pose.pitch * warp.pose.rate;
  const float a = warp.aspect_ratio;
  // Landmarks and extra points must go through the same ChangeRange, because the lenses measure
  // between them. Radius and delta follow the src-dst distance, so the doubled scale cancels out
  // when RestoreRange halves it.
  const Point leftSrc = ChangeRange(keypoints[12]), leftDst = ChangeRange(keypoints[27]);
  const Point rightSrc = ChangeRange(keypoints[20]), rightDst = ChangeRange(keypoints[5]);
  const Point tipSrc = ChangeRange(keypoints[kChinTip]), tipDst = ChangeRange(keypoints[kNoseTip]);
  const LensPair side = facetwopara[4];
  for (int position = 71; position <= 134; ++position) {
    Point p = ChangeRange(extrapoints[static_cast<std::size_t>(position - 1)]);
    // Range ends count as inside, so positions 79 and 120 to 134 pass both side lenses, the second
    // starting from where the first left the point.
    if (Within(position, {{71, 79}, {88, 90}, {105, 106}, {120, 134}}))
      p = _UpdateFaceKeypoints2(p, leftSrc, leftDst, side.radius, side.delta * strength * 1.8f, a);
    if (Within(position, {{79, 87}, {102, 104}, {118, 119}, {120, 134}}))
      p = _UpdateFaceKeypoints2(p, rightSrc, rightDst, side.radius, side.delta * strength * 1.8f, a);
    if (position >= 120)
      p = _UpdateFaceKeypoints2(p, tipSrc, tipDst, kChinTipRadius, kChinTipDelta * strength * 1.1f, a);
    extrapoints[static_cast<std::size_t>(position - 1)] = RestoreRange(p);
  }
}

// The box of the points a face's lenses sit on and the largest radius of its lenses (FrameLists::reach).
void AppendReach(const LandmarkList& P, const maths::vector2& eyeRadii, maths::vector4array& reach) {
  // Starting from a landmark instead of fixed limits keeps the box tight wherever the face lies.
  Point lo = P[kLeftEyeCentre], hi = P[kLeftEyeCentre];
  const auto widen = [&lo, &hi](const Point& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  widen(P[kRightEyeCentre]);
  for (std::size_t k = 0; k <= 32; ++k) widen(P[k]);
  for (std::size_t k = 1; k <= 4; ++k) widen(P[kNoseList[k]]);
  // The tables already bring this to 0.432, the widest chin radius, so an eye or nose lens counts
  // only when it is larger.
  float largest = std::max({eyeRadii.x, eyeRadii.y, kChinTipRadius,
                            kNoseRadius * GetVector2dLength(P[kNoseList[3]] - P[kNoseList[4]])});
  for (const LensPair& pair : faceonepara) largest = std::max(largest, pair.radius);
  for (const LensPair& pair : facetwopara) largest = std::max(largest, pair.radius);
  reach.PushBack({lo.x, lo.y, hi.x, hi.y});
  reach.PushBack({largest, 0.0f, 0.0f, 0.0f});
}

}  // namespace

// Steps 2 to 6 move each contour landmark from 0 to 32 exactly once, and the nose tip they are
// drawn to is itself not moved by any step.
void _getWarpedKeyPoints(LandmarkList& keypoints, LandmarkList& extrapoints, const FaceWarp& warp) {
  if (keypoints.size() < kLandmarkCount) return;
  LandmarkList& P = keypoints;
  const float a = warp.aspect_ratio;
  const auto eye = static_cast<float>(warp.factors.eyecoef);
  const auto face = static_cast<float>(warp.factors.facecoef);
  const auto chin = static_cast<float>(warp.factors.chincoef);
  // The lens sits on the landmark it moves, so r is 0 and the landmark goes nearly the full delta:
  // contour pair 0 at face factor 0.48 has delta 0.018 x 0.48 x 1.2 = 0.0104. A factor of 0 leaves
  // the landmark in place.
  auto lens = [&](std::size_t i, std::size_t dst, float R, float delta) {
    P[i] = _UpdateFaceKeypoints(P[i], P[i], P[dst], R, delta, a);
  };

  // 1. Eyes, round both eye centres.
  const auto [r1, r2] = EyeRadii(P);
  // The radii are read before the loop because the loop moves their edge points. At eye factor 1.0
  // this ratio is 0 and the eyes stay as they are.
  const float k = ScaleRatio(warp.factors.eyecoef);
  const Point c1 = P[kLeftEyeCentre], c2 = P[kRightEyeCentre];
  for (std::size_t i : kEyePoints) {
    P[i] = _UpdateEyesKeypoints(P[i], c1, r1 * eye * kEyeRadiusFactor, k, a);
    P[i] = _UpdateEyesKeypoints(P[i], c2, r2 * eye * kEyeRadiusFactor, k, a);
  }
  // 2. and 3. The contour towards the nose tip, both sides from the top down.
  for (std::size_t j = 0; j < faceonepara.size(); ++j) {
    lens(j, kNoseTip, faceonepara[j].radius, faceonepara[j].delta * face * 1.2f);
  }
  for (std::size_t j = 0; j < faceonepara.size(); ++j) {
    lens(32 - j, kNoseTip, faceonepara[j].radius, faceonepara[j].delta * face * 1.2f);
  }
  // 4. and 5. The chin, each side towards the other side's contour as moved so far.
  for (std::size_t j = 0; j < facetwopara.size(); ++j) {
    // i runs from 9 to 15 and its targets from 29 down to 23.
    const std::size_t i = 9 + j;
    lens(i, 38 - i, facetwopara[j].radius, facetwopara[j].delta * chin * 2.3f);
  }
  for (std::size_t j = 0; j < facetwopara.size(); ++j) {
    // i runs from 23 down to 17 and its targets from 3 to 9. Landmark 9 was moved by the loop
    // before, so swapping the loops changes the result.
    const std::size_t i = 23 - j;
    lens(i, 26 - i, facetwopara[j].radius, facetwopara[j].delta * chin * 2.3f);
  }
  // 6. The chin tip.
  lens(kChinTip, kNoseTip, kChinTipRadius, kChinTipDelta * chin * 1.2f);
  // 7. The nose wings, each pair towards each other.
  const float d3 = GetVector2dLength(P[82] - P[83]);
  // Measured once before the wings close in, so all four moves share one radius and delta.
  const float noseRadius = kNoseRadius * d3, noseDelta = kNoseDelta * d3 * face * 1.1f;
  lens(80, 81, noseRadius, noseDelta);
  lens(81, 80, noseRadius, noseDelta);
  lens(82, 83, noseRadius, noseDelta);
  lens(83, 82, noseRadius, noseDelta);
  // 8. The lower extra points.
  if (warp.makeupLoaded && extrapoints.size() == kExtraCount) WarpExtraPoints(extrapoints, P, warp);
}

// Needs at least kLandmarkCount landmarks, as they are indexed without a check. A face adds a
// fixed number of entries to each list declared in FrameLists, for example 7 to nose and 2 to
// reach, so its data can be found by the face's position.
void FrameLists::Append(const LandmarkList& keypoints, const Factors& factors, float rate) {
  const LandmarkList& P = keypoints;
  const auto [r1, r2] = EyeRadii(P);
  const auto eye = static_cast<float>(factors.eyecoef);
  leftEye.PushBack(P[kLeftEyeCentre]);
  rightEye.PushBack(P[kRightEyeCentre]);
  radius.PushBack({r1 * eye * kEyeRadiusFactor, r2 * eye * kEyeRadiusFactor});
  for (std::size_t i : kNoseList) nose.PushBack(P[i]);
  // Landmarks 84 and 90 lead, then come the other 15 from 85 to 100, as many as mousepara has
  // pairs.
  mouse.PushBack(P[84]);
  mouse.PushBack(P[90]);
  for (std::size_t i = 85; i <= 100; ++i)
    if (i != 90) mouse.PushBack(P[i]);
  // Reads back the radius entry pushed above, so it has to follow that push.
  AppendReach(P, radius[static_cast<std::size_t>(radius.Size() - 1)], reach);
  faceStrengths.PushBack(
      {static_cast<float>(factors.facecoef) * rate, static_cast<float>(factors.chincoef) * rate});
  AppendOutline(P, std::span(P).first(kLandmarkCount));
}

}  // namespace glimmora::facelift::single_pass
