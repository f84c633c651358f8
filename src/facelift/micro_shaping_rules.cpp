/*
 * Turns adjustment strengths into landmark moves, and unmoved landmarks into the point groups a
 * warp material reads. _getWarpedKeyPoints tests each strength, works out the shared centres,
 * offsets and radii, and hands the affected positions one by one to the matching rule. Most rules
 * compute a target and end in ClampedMove, which is faceStretch taken at the point itself. The
 * rules share one list, so each sees what the earlier ones moved; values that a loop would disturb
 * are therefore computed before it starts.
 */
#include "facelift/micro_shaping_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/logging.h"
#include "facelift/single_pass_lift.h"
#include "value/table.h"

namespace glimmora::facelift::micro_shaping {
namespace {

// Indexed by type, with entry 0 as filler. The negative divisor of type 10 flips its sign: level
// 50 becomes -0.5, which rule 10 turns into a scale of 1.05, a larger mouth. Type 8 ends up as an
// angle in radians, level 100 being 0.0125.
constexpr std::array<double, 15> kDivisors{1,    100, 300,  100, 50,  100, 50, 100,
                                           8000, 100, -100, 100, 100, 20,  1};
constexpr float kYawFalloff = 40.0f;

void Missing(int rule) {
  core::ERROR("currentPoint is nil(type" + std::to_string(rule) + ") !");
}

// Reads every position asked for, or nothing when one is missing.
template <std::size_t N>
std::optional<std::array<Point, N>> Read(const Rules& rules, const std::array<int, N>& positions) {
  // The points are copied out, so a rule that later moves these same landmarks still works from
  // where they stood.
  std::array<Point, N> points{};
  for (std::size_t i = 0; i < N; ++i) {
    const Point* p = rules.At(positions[i]);
    if (!p) return std::nullopt;
    points[i] = *p;
  }
  return points;
}

Point Midpoint(const Point& a, const Point& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

}  // namespace

value::TablePtr EnumTableThinFace() {
  value::Values names;
  for (std::string_view name : kThinFaceTypes) names.push_back(value::Value(std::string(name)));
  return value::Table::List(names);
}

// The range test also guards the table index. Level 50 is stored as 0.5 for type 1 and as 1 for
// type 4.
double StoredCoefficient(std::int64_t thinType, double value) {
  if (thinType < 1 || thinType > 14) return value;
  return value / kDivisors[static_cast<std::size_t>(thinType)];
}

Point faceStretch(const Point& textureCoord, const Point& originPosition, const Point& targetPosition,
                  float radius, float curve) {
  Point d = targetPosition - originPosition;
  const float length = GetVector2dLength(d);
  // Written as negations so that a NaN length or radius also ends here; a length of 0 would divide
  // by zero below.
  if (!(length > 0.0f) || !(radius > 0.0f)) return {0.0f, 0.0f};
  // Shortens a long stretch and keeps its direction: a target 0.5 away with radius 0.2 gives a
  // move of 0.2.
  d = d * (std::min(length, radius) / length);
  // A point 0.05 from the origin with radius 0.2 gets 0.75 before the curve. The clamp keeps the
  // base from going negative beyond the radius, where a fractional curve would give NaN.
  const float w =
      std::pow(std::clamp(1.0f - GetDistance(textureCoord, originPosition) / radius, 0.0f, 1.0f), curve);
  return d * w;
}

float GetDistance(const Point& a, const Point& b) {
  return GetVector2dLength(a - b);
}

Point arrayToVec2(const Point& p) {
  return {p.x, p.y};
}

float GetVector2dLength(const maths::vector2& v) {
  return single_pass::GetVector2dLength(v);
}

maths::vector4 GetBoundingBox(const LandmarkList& keypoints, float paddingRatio) {
  return single_pass::GetBoundingBox(keypoints, paddingRatio);
}

// The side of the turn does not matter: yaw 10 and -10 both give 0.75, and from 40 on the rate is
// 0.
float RateOf(float yaw) {
  return std::max(0.0f, 1.0f - std::abs(yaw) / kYawFalloff);
}

// Hands out a writable pointer into the caller's list, even from a const Rules. It stays valid
// through a run because no rule changes the list's length.
Point* Rules::At(int position) const {
  if (position < 1 || static_cast<std::size_t>(position) > keypoints_.size()) return nullptr;
  return &keypoints_[static_cast<std::size_t>(position - 1)];
}

// Measured afresh on each call, so rules that run after the eye centres have moved get the new
// width.
std::optional<float> Rules::FaceWidth() const {
  const Point *left = At(105), *right = At(106);
  if (!left || !right) return std::nullopt;
  return GetDistance(*left, *right);
}

// With the point as its own origin the distance is 0 and the weight 1, so the move reaches the
// target or stops at the radius. A target 0.3 away with radius 0.2 moves the point by 0.2.
void Rules::ClampedMove(Point& point, const Point& target, float radius) {
  point = point + faceStretch(point, point, target, radius, 1.0f);
}

// Without a snapshot, as when rule 1 is called on its own, the anchors come from the live list.
const Point* Rules::Anchor(int position) const {
  if (!anchors_) return At(position);
  if (position < 1 || static_cast<std::size_t>(position) > anchors_->size()) return nullptr;
  return &(*anchors_)[static_cast<std::size_t>(position - 1)];
}

// All six anchors are checked before any is used, so a short list leaves the point as it was
// instead of half moved.
Point* Rules::_UpdateFaceKeypoints1(Point* point, double c) {
  const auto width = FaceWidth();
  bool anchors = true;
  for (int position : {10, 14, 17, 20, 24, 47}) anchors = anchors && Anchor(position);
  if (!point || !width || !anchors) {
    Missing(1);
    return point;
  }
  // At c = 1 this is 0.9: each anchor's stretch aims a tenth of the way in towards its centre.
  const auto s = static_cast<float>(1.0 - 0.1 * c);
  const Point N = *Anchor(47);
  // A point takes both pulls in turn, each fading with its distance from that anchor and ending at
  // one face width.
  for (int anchor : {10, 24}) {
    const Point A = *Anchor(anchor);
    *point = *point + faceStretch(*point, A, N + (A - N) * s, *width, 1.0f);
  }
  // The lower anchors are drawn to a centre 70% of the way from position 47 to position 17, not to
  // 47 itself, so their pull is less upward.
  const Point C = N + (*Anchor(17) - N) * 0.7f;
  for (int anchor : {14, 20}) {
    const Point A = *Anchor(anchor);
    *point = *point + faceStretch(*point, A, C + (A - C) * s, 1.2f * *width, 1.0f);
  }
  return point;
}

// Pushes the point away from the centre by 1 - (d / radius)^c of its offset. With c = 0.5 and d a
// quarter of the radius that is half the offset; at the radius it is 0, so there is no jump at the
// edge. c has to be positive.
Point* Rules::_UpdateFaceKeypoints2(Point* point, const Point* centre, float radius, double c) {
  if (!point || !centre) {
    Missing(2);
    return point;
  }
  if (!(radius > 0.0f)) return point;
  // The height is scaled by the aspect ratio so that the zone is a circle on the picture, not in
  // the relative coordinates.
  const float dx = point->x - centre->x, dy = (point->y - centre->y) * aspect_ratio_;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > radius) return point;
  *point = *point + (*point - *centre) * static_cast<float>(1.0 - std::pow(d / radius, c));
  return point;
}

Point* Rules::_UpdateFaceKeypoints3(Point* point, double c, int) {
  const auto width = FaceWidth();
  if (!point || !width || !At(47)) {
    Missing(3);
    return point;
  }
  // Position 47 is outside the ranges this rule is run on, so every point of the pass is drawn to
  // the same spot. At c = 1 a point covers 2% of its way there.
  const Point N = *At(47);
  ClampedMove(*point, N + (*point - N) * static_cast<float>(1.0 - 0.02 * c), 0.2f * *width);
  return point;
}

Point* Rules::_UpdateFaceKeypoints4(Point* point, double, int, float weight, const Point* chin,
                                    const Point* chinTarget, float normalScale, float face_width) {
  if (!point || !chin || !chinTarget) {
    Missing(4);
    return point;
  }
  // The chin's own shift, scaled once more and weighted: a shift of 0.01 with scale 1.025 and
  // weight 0.5 moves the point by 0.005125.
  ClampedMove(*point, *point + (*chinTarget - *chin) * normalScale * weight, 0.2f * face_width);
  return point;
}

void Rules::_UpdateFaceKeypoints5(Point* pointA, Point* pointB, float radius, float normalScale) {
  if (!pointA || !pointB) {
    Missing(5);
    return;
  }
  // Taken before either point moves, so both close in on the same middle. With scale 0.9 a pair
  // 0.2 apart ends 0.18 apart, if the radius allows it.
  const Point M = Midpoint(*pointA, *pointB);
  for (Point* p : {pointB, pointA}) ClampedMove(*p, M + (*p - M) * normalScale, radius);
}

void Rules::_UpdateFaceKeypoints6(Point* point, const Point& offset, float radius) {
  if (!point) return Missing(6);
  ClampedMove(*point, *point + offset, radius);
}

void Rules::_UpdateFaceKeypoints7(Point* point, const Point* target, float normalScale, float radius) {
  if (!point || !target) return Missing(7);
  ClampedMove(*point, *target + (*point - *target) * normalScale, radius);
}

// Turns the point about the eye centre, anticlockwise for a positive angle as y points up. The
// clamp then follows the straight line to the turned place: 0.0125 radians at a distance of 0.1 is
// a move of about 0.00125.
void Rules::_UpdateFaceKeypoints8(Point* point, const Point* eyeCentre, double angle, float, float radius) {
  if (!point || !eyeCentre) return Missing(8);
  const Point E = *eyeCentre, d = *point - E;
  const auto cosA = static_cast<float>(std::cos(angle)), sinA = static_cast<float>(std::sin(angle));
  ClampedMove(*point, {d.x * cosA - d.y * sinA + E.x, d.x * sinA + d.y * cosA + E.y}, radius);
}

void Rules::_UpdateFaceKeypoints9(Point* point, const Point& offset, float radius) {
  if (!point) return Missing(9);
  ClampedMove(*point, *point + offset, radius);
}

void Rules::_UpdateFaceKeypoints10(Point* point, const Point& mouthCentre, float radius, float normalScale) {
  if (!point) return Missing(10);
  ClampedMove(*point, mouthCentre + (*point - mouthCentre) * normalScale, radius);
}

void Rules::_UpdateFaceKeypoints11(Point* point, const Point& offset, float radius) {
  if (!point) return Missing(11);
  ClampedMove(*point, *point + offset, radius);
}

namespace {

template <typename F>
void ForPositions(std::initializer_list<std::pair<int, int>> ranges, F&& f) {
  // Both ends of a range are included.
  for (const auto& [first, last] : ranges)
    for (int position = first; position <= last; ++position) f(position);
}

}  // namespace

void Rules::_getWarpedKeyPoints(const Coefficients& c) {
  // Missing eye centres give width 0, and a radius of 0 makes faceStretch return no move.
  const auto width = [this] { return FaceWidth().value_or(0.0f); };
  // 1. Face slimming.
  if (c[1] >= 0.01) {
    // The loop moves the anchors themselves, since they lie in its ranges; without the copy, later
    // points would be pulled towards places already shifted.
    const LandmarkList before = keypoints_;
    anchors_ = &before;
    ForPositions({{1, 33}, {82, 104}, {44, 52}}, [&](int p) { _UpdateFaceKeypoints1(At(p), c[1]); });
    // The snapshot is local to this block, so the pointer must be cleared before it goes out of
    // scope.
    anchors_ = nullptr;
  }
  // 2. Eye enlargement round both eye centres.
  if (c[2] > 0.001) {
    const Point *left = At(85), *right = At(91);
    const float r = left && right ? 0.33f * GetDistance(*left, *right) : 0.0f;
    // Every point is tried against both centres; a centre farther away than the radius leaves it
    // alone, so the positions need no sorting by eye.
    ForPositions({{53, 64}, {73, 78}}, [&](int p) {
      _UpdateFaceKeypoints2(At(p), At(105), r, c[2]);
      _UpdateFaceKeypoints2(At(p), At(106), r, c[2]);
    });
  }
  // 3. Narrow face.
  if (c[3] >= 0.01) ForPositions({{3, 13}, {21, 31}}, [&](int p) { _UpdateFaceKeypoints3(At(p), c[3], p); });
  // 4. Chin length.
  if (c[4] > 0.001 || c[4] < -0.001) {
    Point* tip = At(17);
    const Point* lip = At(94);
    const float w = width();
    // At c = 1 the tip goes to 1.025 times its distance from position 94; a negative strength
    // gives less than 1 and shortens the chin.
    const auto s = static_cast<float>(1.0 + 0.025 * c[4]);
    std::optional<Point> K, KT;
    if (tip && lip) {
      K = *tip;
      KT = *lip + (*tip - *lip) * s;
    }
    // Stays null when the tip or position 94 is missing, so that rule 4 logs the gap and moves
    // nothing.
    const Point* k = K ? &*K : nullptr;
    const Point* kt = KT ? &*KT : nullptr;
    // The weights fall off evenly on both sides of position 17, which is left out here and moved
    // in full after the loop.
    constexpr std::array<std::pair<int, float>, 8> jaw{
        {{13, 0.25f}, {14, 0.5f}, {15, 0.75f}, {16, 1.0f}, {18, 1.0f}, {19, 0.75f}, {20, 0.5f}, {21, 0.25f}}};
    for (const auto& [p, weight] : jaw) _UpdateFaceKeypoints4(At(p), c[4], p, weight, k, kt, s, w);
    if (tip && K && KT) *tip = *tip + faceStretch(*tip, *K, *KT, 0.2f * w, 1.0f);
  }
  // 5. Nose slimming, pair by pair.
  if (c[5] > 0.001) {
    const auto s = static_cast<float>(1.0 - 0.1 * c[5]);
    for (const auto& [a, b] : {std::pair{81, 82}, std::pair{83, 84}, std::pair{48, 52}})
      _UpdateFaceKeypoints5(At(a), At(b), 0.2f * width(), s);
  }
  // 6. Nose length.
  if (c[6] > 0.01 || c[6] < -0.01) {
    const Point *chin = At(17), *nose = At(47);
    // Fixed before the loop because position 47 is among the points it moves. At c = 1 the nose
    // shifts by 1% of the distance from 47 to 17.
    const Point offset = chin && nose ? (*chin - *nose) * static_cast<float>(0.01 * c[6]) : Point{0.0f, 0.0f};
    const float r = 0.2f * width();
    ForPositions({{44, 52}, {81, 84}}, [&](int p) {
      if (chin && nose)
        _UpdateFaceKeypoints6(At(p), offset, r);
      else
        _UpdateFaceKeypoints6(nullptr, offset, r);
    });
  }
  // 7. Inner eye corners towards the nose bridge.
  if (c[7] > 0.001) {
    const auto s = static_cast<float>(1.0 - 0.03 * c[7]);
    for (int p : {56, 59}) _UpdateFaceKeypoints7(At(p), At(44), s, 0.2f * width());
  }
  // 8. Eye tilt, each eye about its centre.
  if (c[8] > 0.01 || c[8] < -0.01) {
    // The two eyes turn by opposite angles, which keeps the tilt symmetrical. Their centres are
    // not in the lists, so each pivot stays put.
    for (int p : {53, 54, 73, 55, 56, 57, 74, 58})
      _UpdateFaceKeypoints8(At(p), At(105), c[8], 1.0f, 0.1f * width());
    for (int p : {62, 61, 76, 60, 59, 64, 77, 63})
      _UpdateFaceKeypoints8(At(p), At(106), -c[8], 1.0f, 0.1f * width());
  }
  // 9. Eye distance, both offsets taken once.
  if (c[9] >= 0.01 || c[9] <= -0.01) {
    const auto eyes = Read(*this, std::array{105, 106});
    const Point M = eyes ? Midpoint((*eyes)[0], (*eyes)[1]) : Point{0.0f, 0.0f};
    const auto k = static_cast<float>(0.01 * c[9]);
    // The offsets are equal and opposite: with the eyes 0.4 apart and c = 1 each side moves 0.002
    // inwards. They are fixed here, as is the radius below, because the loops move positions 105
    // and 106 too.
    const Point DL = eyes ? (M - (*eyes)[0]) * k : Point{}, DR = eyes ? (M - (*eyes)[1]) * k : Point{};
    const float r = 0.2f * width();
    for (int p : {53, 54, 73, 55, 56, 57, 74, 58, 75, 105})
      _UpdateFaceKeypoints9(eyes ? At(p) : nullptr, DL, r);
    for (int p : {62, 61, 76, 60, 59, 64, 77, 63, 78, 106})
      _UpdateFaceKeypoints9(eyes ? At(p) : nullptr, DR, r);
  }
  // 10. Mouth size about the mouth's middle.
  if (c[10] >= 0.01 || c[10] <= -0.01) {
    // Positions 99 and 103 are outside the range moved below, so the middle does not drift.
    const auto lips = Read(*this, std::array{99, 103});
    const Point Q = lips ? Midpoint((*lips)[0], (*lips)[1]) : Point{};
    const auto s = static_cast<float>(1.0 - 0.1 * c[10]);
    const float r = 0.2f * width();
    ForPositions({{85, 96}}, [&](int p) { _UpdateFaceKeypoints10(lips ? At(p) : nullptr, Q, r, s); });
  }
  // 11. Philtrum length.
  if (c[13] >= 0.01 || c[13] <= -0.01) {
    const auto ends = Read(*this, std::array{50, 88});
    // Position 88 is moved by the loop and has already been resized by rule 10, so the gap is
    // measured once, here. A positive strength shifts the mouth towards position 50, by 1% of the
    // gap at c = 1.
    const Point offset = ends ? ((*ends)[0] - (*ends)[1]) * static_cast<float>(0.01 * c[13]) : Point{};
    const float r = 0.2f * width();
    ForPositions({{85, 96}}, [&](int p) { _UpdateFaceKeypoints11(ends ? At(p) : nullptr, offset, r); });
  }
}

// The list is indexed without a check and must hold at least 33 entries.
std::array<Point, 6> ForeheadArc(const LandmarkList& keypoints, float aspect_ratio) {
  const Point P1 = keypoints[0], P33 = keypoints[32];
  const Point M = Midpoint(P1, P33);
  const float a = aspect_ratio != 0.0f ? aspect_ratio : 1.0f;
  std::array<Point, 6> arc{M};
  for (int i = 1; i <= 5; ++i) {
    // Steps of -30 degrees, ending at -150; -180 would land on position 33. With position 1 at
    // (-0.5, 0) from M, the third step gives (0, 0.5), straight above M.
    const double t = -i * 3.1415926 / 6.0;
    const auto cosT = static_cast<float>(std::cos(t)), sinT = static_cast<float>(std::sin(t));
    const Point d = P1 - M;
    arc[static_cast<std::size_t>(i)] = {d.x * cosT - d.y * sinT + M.x, (d.x * sinT + d.y * cosT + M.y) / a};
  }
  return arc;
}

// Positions are read without a check, so the caller must pass a list of at least 106 landmarks.
void FrameGroups::Append(const LandmarkList& keypoints, float aspect_ratio, const Coefficients& c, float rate,
                         float yaw) {
  const auto P = [&keypoints](int position) { return keypoints[static_cast<std::size_t>(position - 1)]; };
  // Both eyes add eleven points in matching order, so the entries of face k, counted from 0, start
  // at 11k in either list.
  for (int p : {53, 54, 73, 55, 56, 57, 74, 58, 75, 105, 66}) leftEyes.PushBack(P(p));
  for (int p : {62, 61, 76, 60, 59, 64, 77, 63, 78, 106, 70}) rightEyes.PushBack(P(p));
  for (int p = 85; p <= 103; ++p) mouse.PushBack(P(p));
  for (int p : {44, 45, 46, 47, 50, 81, 83, 48, 49, 82, 84, 52, 51}) nose.PushBack(P(p));
  for (const Point& p : ForeheadArc(keypoints, aspect_ratio)) forehead.PushBack(p);
  // The rate is applied here for each face: strength 0.4 at yaw 20 is stored as 0.2.
  facesRate.PushBack({static_cast<float>(c[1]) * rate, static_cast<float>(c[3]) * rate, yaw, 0.0f});
  // Takes the positions in twos, which relies on kWarpKeys having an even length.
  for (std::size_t i = 0; i < kWarpKeys.size(); i += 2) {
    const Point a = P(kWarpKeys[i]), b = P(kWarpKeys[i + 1]);
    keys.PushBack({a.x, a.y, b.x, b.y});
  }
  AppendOutline(keypoints, keypoints);
}

}  // namespace glimmora::facelift::micro_shaping
