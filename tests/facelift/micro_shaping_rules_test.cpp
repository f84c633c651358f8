// The micro-shaping face lift's processor side: the stored scales of its types, the stretch, the
// landmark rules on the test face (which points each type moves, by how much, and from what
// strength on) and what a missing landmark does. Predictions come from the formulas and the test
// face's points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "facelift/micro_shaping_rules.h"
#include "platform/corelib/log.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift::micro_shaping {
namespace {

// Positions count from 1, so position 17 is list[16]. The position must be between 1 and the
// length of the list.
const Point& P(const LandmarkList& list, int position) {
  return list[static_cast<std::size_t>(position - 1)];
}

// How far one landmark moved between two lists, as a length without direction.
float Shift(const LandmarkList& before, const LandmarkList& after, int position) {
  return GetDistance(P(before, position), P(after, position));
}

class MicroShapingRules : public ::testing::Test {
 protected:
  void SetUp() override {
    auto face = testing::LoadTestFace();
    ASSERT_TRUE(face);
    face_ = face->Keypoints();
    aspect_ = face->aspect_ratio();
    // The helpers read positions up to 106, so a shorter list must stop the test here.
    ASSERT_EQ(face_.size(), kLandmarkCount);
  }
  // The test face moved by these coefficients (type number, stored value).
  LandmarkList Warped(std::initializer_list<std::pair<int, double>> coefficients) const {
    Coefficients c;
    for (const auto& [type, value] : coefficients) c.c[static_cast<std::size_t>(type)] = value;
    // A copy, because Rules changes the list it is given in place. face_ stays as the reference
    // for every comparison.
    LandmarkList moved = face_;
    Rules(moved, aspect_)._getWarpedKeyPoints(c);
    return moved;
  }
  // Returns positions counted from 1 in ascending order and compares exactly, so expected lists
  // must be sorted and a point with a tiny move is included.
  std::vector<int> MovedPositions(const LandmarkList& moved) const {
    std::vector<int> positions;
    for (int p = 1; p <= 106; ++p)
      if (P(moved, p) != P(face_, p)) positions.push_back(p);
    return positions;
  }
  // Measured between positions 105 and 106, the two eye centres. The radii and limits of several
  // rules are multiples of this length.
  float FaceWidth() const { return GetDistance(P(face_, 105), P(face_, 106)); }

  LandmarkList face_;
  float aspect_ = 1.0f;
};

TEST(MicroShapingTypes, SetWarpLevelStoresTheValueOnEachTypesScale) {
  // The scales differ from type to type: 150 gives 0.5 for type 2, 25 gives 0.5 for type 4, and 20
  // gives 1 for type 13. Type 10 also turns the sign. The numbers 0 and 15 lie outside the
  // fourteen types and keep their value as given.
  struct Case {
    std::int64_t type;
    double value, stored;
  } cases[] = {{1, 100, 1.0},  {1, 0.000001, 0.00000001},
               {2, 150, 0.5},  {3, 50, 0.5},
               {4, 25, 0.5},   {5, 10, 0.1},
               {6, -50, -1.0}, {7, 100, 1.0},
               {8, 80, 0.01},  {9, 100, 1.0},
               {10, 50, -0.5}, {11, 30, 0.3},
               {12, 40, 0.4},  {13, 20, 1.0},
               {14, 30, 30.0}, {0, 7, 7.0},
               {15, -3, -3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " value " << c.value);
    EXPECT_DOUBLE_EQ(StoredCoefficient(c.type, c.value), c.stored);
  }
}

TEST(MicroShapingTypes, TheNamesAreTheFourteenTypesInOrder) {
  const value::TablePtr names = EnumTableThinFace();
  ASSERT_NE(names, nullptr);
  for (std::size_t i = 0; i < kThinFaceTypes.size(); ++i)
    EXPECT_EQ(names->rawget(static_cast<std::int64_t>(i + 1)), value::Value(std::string(kThinFaceTypes[i])));
  EXPECT_TRUE(names->rawget(std::int64_t{15}).isAbsent());
  EXPECT_EQ(kThinFaceTypes.front(), "TF_FACE");
  EXPECT_EQ(kThinFaceTypes[12], "TF_LENGPHILTRUM");
}

TEST(MicroShapingStretch, MovesTowardsTheTargetByAtMostTheRadiusAndFades) {
  // The last two rows have a move of length 0 and a radius of 0, where a plain division by either
  // would give no usable number. The result must be a zero move.
  struct Case {
    Point p, origin, target;
    float radius;
    Point expected;
  } cases[] = {
      {{0, 0}, {0, 0}, {0.1f, 0}, 0.5f, {0.1f, 0}},           // at the origin: the whole move
      {{0, 0}, {0, 0}, {1, 0}, 0.5f, {0.5f, 0}},              // at most the radius
      {{0.25f, 0}, {0, 0}, {0, 0.1f}, 0.5f, {0, 0.05f}},      // half-way out: half
      {{0.5f, 0}, {0, 0}, {0, 0.1f}, 0.5f, {0, 0}},           // at the radius: nothing
      {{2, 2}, {0, 0}, {0, 0.1f}, 0.5f, {0, 0}},              // beyond: nothing
      {{0.1f, 0}, {0.2f, 0.2f}, {0.2f, 0.2f}, 0.5f, {0, 0}},  // target on the origin: nothing, no NaN
      {{0, 0}, {0, 0}, {0.1f, 0}, 0.0f, {0, 0}},              // no radius: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "p (" << c.p.x << ", " << c.p.y << ") target (" << c.target.x << ", "
                                      << c.target.y << ")");
    // The result is the displacement to add to the point, not the new point. The last argument is
    // the exponent of the fade, and 1 makes the fade linear.
    const Point d = faceStretch(c.p, c.origin, c.target, c.radius, 1.0f);
    EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-6f);
  }
  // Half-way out the fade is 1 - 0.25 / 0.5 = 0.5. The exponent 2 makes it 0.25, so the move of
  // 0.1 becomes 0.025.
  EXPECT_NEAR(faceStretch({0.25f, 0}, {0, 0}, {0, 0.1f}, 0.5f, 2.0f).y, 0.025f, 1e-6f) << "the curve";
}

TEST(MicroShapingHelpers, BoxArcAndRate) {
  // The order is least x, greatest x, least y, greatest y. The margin is a share of each side: the
  // width of 1 adds 0.25 left and right, and the height of 0.4 adds 0.1 below and above.
  const maths::vector4 box = GetBoundingBox({{-0.5f, 0.0f}, {0.5f, 0.4f}}, 0.25f);
  EXPECT_FLOAT_EQ(box.x, -0.75f);
  EXPECT_FLOAT_EQ(box.y, 0.75f);
  EXPECT_FLOAT_EQ(box.z, -0.1f);
  EXPECT_FLOAT_EQ(box.w, 0.5f);
  // Positions 1 and 33 at (-0.5, 0) and (0.5, 0): the arc turns position 1 clockwise over the top.
  LandmarkList keypoints(106, Point{0.0f, 0.0f});
  // Both ends stand at y = 0.2, so the middle is (0, 0.2) and the radius is 0.5.
  keypoints[0] = {-0.5f, 0.2f};
  keypoints[32] = {0.5f, 0.2f};
  // Entry 0 is the middle and entries 1 to 5 go round in steps of 30 degrees. Entry 3 is therefore
  // straight above at (0.5 + 0.2) / 2 = 0.35, and entry 5, 30 degrees short of the other end, has
  // x = 0.5 * cos(30°), about 0.433.
  const auto arc = ForeheadArc(keypoints, 2.0f);
  EXPECT_FLOAT_EQ(arc[0].x, 0.0f);
  EXPECT_FLOAT_EQ(arc[0].y, 0.2f) << "the middle itself is not divided";
  EXPECT_NEAR(arc[3].x, 0.0f, 1e-6f) << "a quarter turn";
  EXPECT_NEAR(arc[3].y, (0.5f + 0.2f) / 2.0f, 1e-6f) << "y over the aspect ratio, the middle's included";
  EXPECT_NEAR(arc[5].x, 0.5f * std::cos(3.1415926f / 6.0f), 1e-5f);
  // The rate falls evenly from 1 at a yaw of 0 to 0 at 40 on either side: 1 - 20 / 40 = 0.5. Past
  // 40 it stays at 0 and does not turn negative, as 60 shows.
  EXPECT_FLOAT_EQ(RateOf(20), 0.5f);
  EXPECT_FLOAT_EQ(RateOf(-40), 0.0f);
  EXPECT_FLOAT_EQ(RateOf(60), 0.0f);
  EXPECT_FLOAT_EQ(GetVector2dLength({3, 4}), 5.0f);
  EXPECT_EQ(arrayToVec2({1, 2}), Point(1, 2));
}

TEST_F(MicroShapingRules, EachTypeMovesOnlyItsOwnLandmarksFromItsThreshold) {
  struct Case {
    int type;
    // For types 6 and 8 a value of exactly 0.01 still moves nothing, while other rows use 0.0099
    // or 0.001.
    double below, at;  // the largest value that moves nothing, and one that moves
    std::vector<int> moved;
  };
  auto range = [](int first, int last) {
    std::vector<int> r;
    for (int p = first; p <= last; ++p) r.push_back(p);
    return r;
  };
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    // Needed because MovedPositions returns its list in ascending order and vectors compare
    // element by element; the joined ranges can overlap in order, as 53 to 64 with 48 would.
    std::sort(a.begin(), a.end());
    return a;
  };
  const Case cases[] = {
      {2, 0.001, 0.3, join(range(53, 64), range(73, 78))},
      {3, 0.0099, 1.0, join(range(3, 13), range(21, 31))},
      {4, 0.001, 1.0, join(range(13, 16), range(17, 21))},
      {5, 0.001, 1.0, {48, 52, 81, 82, 83, 84}},
      {6, 0.01, 1.0, join(range(44, 52), range(81, 84))},
      {7, 0.001, 1.0, {56, 59}},
      {8, 0.01, 0.05, {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 73, 74, 76, 77}},
      {9, 0.0099, 1.0, join(join(range(53, 64), range(73, 78)), {105, 106})},
      {10, 0.0099, 1.0, range(85, 96)},
      {13, 0.0099, 1.0, range(85, 96)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type);
    EXPECT_EQ(Warped({{c.type, c.below}}), face_) << "below the threshold nothing moves";
    EXPECT_EQ(MovedPositions(Warped({{c.type, c.at}})), c.moved);
    // Types 4, 6, 8, 9, 10 and 13 also work for negative values and move the same landmarks. For
    // types 2, 3, 5 and 7 a negative value counts as off.
    const bool twoSided = c.type == 4 || c.type == 6 || c.type >= 8;
    EXPECT_EQ(MovedPositions(Warped({{c.type, -c.at}})), twoSided ? c.moved : std::vector<int>{})
        << "below minus the threshold";
  }
  // Fifty is far above the thresholds of the other types, so these three stay still because they
  // have no landmark rule, not because the value is small.
  for (int type : {11, 12, 14})
    EXPECT_EQ(Warped({{type, 50.0}}), face_) << "type " << type << " moves no landmark";
}

TEST_F(MicroShapingRules, FaceSlimmingMovesTheContourNoseAndMouthTowardsTheFaceFromOneHundredth) {
  EXPECT_EQ(Warped({}), face_) << "all coefficients 0";
  EXPECT_EQ(Warped({{1, 0.00000001}}), face_) << "the entry's start value";
  EXPECT_EQ(Warped({{1, 0.005}}), face_);
  const LandmarkList moved = Warped({{1, 1.0}});
  for (int p : MovedPositions(moved)) {
    SCOPED_TRACE(p);
    // Limits where moves may occur: the contour, the nose and the mouth. It does not ask that
    // every landmark of these ranges moves.
    EXPECT_TRUE((p >= 1 && p <= 33) || (p >= 44 && p <= 52) || (p >= 82 && p <= 104));
  }
  // The cheek anchors move towards the nose tip by about a tenth of their distance (their own
  // stretch at full weight, plus the fading ones of the other anchors).
  for (int anchor : {10, 24}) {
    const Point n = P(face_, 47);
    const float before = GetDistance(P(face_, anchor), n), after = GetDistance(P(moved, anchor), n);
    // The anchor's own stretch alone would leave 0.9 of the distance. The other anchors pull it a
    // little further, so the ratio is checked as a range from 0.80 to 0.93.
    EXPECT_LT(after, before * 0.93f) << anchor;
    EXPECT_GT(after, before * 0.80f) << anchor;
  }
  EXPECT_LT(GetDistance(P(moved, 14), P(moved, 20)), GetDistance(P(face_, 14), P(face_, 20)) * 0.95f)
      << "the jaw narrows";
  // Every point takes the four stretches of the anchors as the face stood before the rule, whether
  // it comes before or after the anchors in the rule's order (ours: both sides alike).
  const float s = 0.9f, width = FaceWidth();
  // N is the nose tip. C lies seven tenths of the way from there to the chin tip and is the centre
  // towards which the two jaw anchors move.
  const Point N = P(face_, 47), C = N + (P(face_, 17) - N) * 0.7f;
  for (int position : {1, 9, 12, 17, 25, 33, 47, 90}) {
    SCOPED_TRACE(position);
    Point x = P(face_, position);
    // The cheek anchors shrink towards N with the face width as radius, the jaw anchors below
    // towards C with 1.2 times that width. The anchors come from the unmoved face, but x carries
    // the result of each stretch into the next, so the order of the four matters.
    for (int anchor : {10, 24}) {
      const Point A = P(face_, anchor);
      x = x + faceStretch(x, A, N + (A - N) * s, width, 1.0f);
    }
    for (int anchor : {14, 20}) {
      const Point A = P(face_, anchor);
      x = x + faceStretch(x, A, C + (A - C) * s, 1.2f * width, 1.0f);
    }
    EXPECT_NEAR(P(moved, position).x, x.x, 1e-6f);
    EXPECT_NEAR(P(moved, position).y, x.y, 1e-6f);
  }
}

TEST_F(MicroShapingRules, ChinLengthWeightsTheJawBothSidesAndMovesTheTip) {
  const double c4 = 0.2;  // small enough that no move reaches its radius
  const LandmarkList moved = Warped({{4, c4}});
  // With 0.2 the factor is 1.005, so the tip's distance from position 94 grows by half a percent.
  const auto s = static_cast<float>(1.0 + 0.025 * c4);
  const Point K = P(face_, 17), lip = P(face_, 94);
  const Point KT = lip + (K - lip) * s;
  // The jaw points take the tip's move multiplied by the factor once more, and then their own
  // weight. The tip itself goes to KT without that extra factor, which is why 17 is not in the
  // table.
  const Point shift = (KT - K) * s;
  struct Case {
    int position;
    float weight;
  } cases[] = {{13, 0.25f}, {14, 0.5f},  {15, 0.75f}, {16, 1.0f},
               {18, 1.0f},  {19, 0.75f}, {20, 0.5f},  {21, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Point d = P(moved, c.position) - P(face_, c.position);
    EXPECT_NEAR(d.x, shift.x * c.weight, 1e-6f);
    EXPECT_NEAR(d.y, shift.y * c.weight, 1e-6f);
  }
  // Weights of 1.0 and 0.25 make the points beside the tip move four times as far as the outermost
  // ones.
  EXPECT_NEAR(Shift(face_, moved, 16), 4.0f * Shift(face_, moved, 13), 1e-6f);
  EXPECT_NEAR(Shift(face_, moved, 18), 4.0f * Shift(face_, moved, 21), 1e-6f);
  EXPECT_NEAR(P(moved, 17).x, KT.x, 1e-6f) << "the tip reaches its target";
  EXPECT_NEAR(P(moved, 17).y, KT.y, 1e-6f);
  EXPECT_LT(P(moved, 17).y, K.y) << "a positive value lengthens the chin (y up)";
  // A long move stops at a fifth of the face width.
  const LandmarkList far = Warped({{4, 400.0}});
  EXPECT_NEAR(Shift(face_, far, 17), 0.2f * FaceWidth(), 1e-5f);
}

TEST_F(MicroShapingRules, ClampedMovesStopAtTheirRadius) {
  // Nose length 100 would move the nose by its whole height: a fifth of the face width at most.
  const LandmarkList moved = Warped({{6, 100.0}});
  // Every one of these points moves by the full limit. None is weakened by its distance from the
  // others.
  for (int p : {44, 47, 52, 81, 84}) EXPECT_NEAR(Shift(face_, moved, p), 0.2f * FaceWidth(), 1e-5f) << p;
  const LandmarkList tilted = Warped({{8, 3.0}});
  EXPECT_NEAR(Shift(face_, tilted, 53), 0.1f * FaceWidth(), 1e-5f) << "eye tilt: a tenth";
}

TEST_F(MicroShapingRules, EyeEnlargementPushesTheEyePointsFromTheirCentre) {
  const LandmarkList moved = Warped({{2, 1.0 / 3.0}});
  // The reach of the enlargement is a third of the distance between positions 85 and 91, the
  // corners of the mouth.
  const float r = 0.33f * GetDistance(P(face_, 85), P(face_, 91));
  int pushed = 0;
  for (int p = 53; p <= 78; ++p) {
    // Positions 65 to 72 are not among the landmarks this type moves.
    if (p > 64 && p < 73) continue;
    SCOPED_TRACE(p);
    // Positions 53 to 58 and 73 to 75 belong to the eye centred on 105, the rest to the one on
    // 106.
    const Point c = P(face_, p <= 58 || p == 73 || p == 74 || p == 75 ? 105 : 106);
    const float before = GetDistance(P(face_, p), c), after = GetDistance(P(moved, p), c);
    // The reach is tested with y scaled by the aspect ratio, as the rule does. The distances
    // before and after are plain ones, which is enough to tell whether a point moved outwards.
    if (std::hypot(P(face_, p).x - c.x, (P(face_, p).y - c.y) * aspect_) < r) {
      EXPECT_GT(after, before);
      ++pushed;
    } else {
      EXPECT_FLOAT_EQ(after, before) << "beyond the radius";
    }
  }
  // Of the 18 points looked at, at least 12 must lie within reach. Otherwise the loop could pass
  // on points that are all expected to stay.
  EXPECT_GE(pushed, 12);
  // One point by the formula: d / r scaled, P + (P - C)(1 - (d / r)^c).
  const Point p = P(face_, 55), c = P(face_, 105);
  const float d = std::hypot(p.x - c.x, (p.y - c.y) * aspect_);
  ASSERT_LT(d, r);
  // For d / r = 0.125 the power is 0.5, so the point would go out by half its distance from the
  // centre. At d = r the power is 1 and the move is 0, so there is no jump at the edge of the
  // reach.
  const Point expected = p + (p - c) * (1.0f - std::pow(d / r, 1.0f / 3.0f));
  EXPECT_NEAR(P(moved, 55).x, expected.x, 1e-6f);
  EXPECT_NEAR(P(moved, 55).y, expected.y, 1e-6f);
}

TEST_F(MicroShapingRules, MouthTypeFiftyEnlargesTheMouth) {
  // The level of 50 is stored as -0.5: for this type a negative stored value makes the mouth
  // larger.
  const LandmarkList moved = Warped({{10, StoredCoefficient(10, 50)}});
  // The centre is half-way between positions 99 and 103, and the four points checked are the
  // corners and the outer middles of both lips.
  const Point q = (P(face_, 99) + P(face_, 103)) * 0.5f;
  for (int p : {85, 88, 91, 94}) EXPECT_GT(GetDistance(P(moved, p), q), GetDistance(P(face_, p), q)) << p;
}

TEST_F(MicroShapingRules, NoseSlimmingMovesBothPointsOfEachPairTowardsTheirMiddle) {
  const LandmarkList moved = Warped({{5, 1.0}});
  for (const auto& [a, b] : {std::pair{81, 82}, std::pair{83, 84}, std::pair{48, 52}}) {
    SCOPED_TRACE(a);
    // The middle is taken from the unmoved pair for both points. At a coefficient of 1 each keeps
    // 0.9 of its distance from it, so the gap narrows by a tenth.
    const Point m = (P(face_, a) + P(face_, b)) * 0.5f;
    for (int p : {a, b}) {
      const Point expected = m + (P(face_, p) - m) * 0.9f;
      EXPECT_NEAR(P(moved, p).x, expected.x, 1e-6f);
      EXPECT_NEAR(P(moved, p).y, expected.y, 1e-6f);
    }
  }
}

TEST_F(MicroShapingRules, AMissingLandmarkIsLoggedAndMovesNothing) {
  LandmarkList keypoints = face_;
  // The rules work on this list itself, so the comparison after the calls would show any point
  // that was moved.
  Rules rules(keypoints, aspect_);
  Point centre = P(face_, 105), chin = P(face_, 17);
  corelib::LogCapture log;
  // Entry i calls rule i + 1, and the loop relies on that order to match each call with the number
  // in its message.
  const std::function<void()> calls[] = {
      [&] { rules._UpdateFaceKeypoints1(nullptr, 1.0); },
      [&] { rules._UpdateFaceKeypoints2(nullptr, &centre, 0.1f, 0.3); },
      [&] { rules._UpdateFaceKeypoints3(nullptr, 1.0, 3); },
      [&] { rules._UpdateFaceKeypoints4(nullptr, 1.0, 13, 0.25f, &chin, &chin, 1.0f, 0.3f); },
      [&] { rules._UpdateFaceKeypoints5(rules.At(81), nullptr, 0.1f, 0.9f); },
      [&] {
        rules._UpdateFaceKeypoints6(nullptr, {0.1f, 0.0f}, 0.1f);
      },
      [&] { rules._UpdateFaceKeypoints7(nullptr, &centre, 0.9f, 0.1f); },
      [&] { rules._UpdateFaceKeypoints8(nullptr, &centre, 0.1, 1.0f, 0.1f); },
      [&] {
        rules._UpdateFaceKeypoints9(nullptr, {0.1f, 0.0f}, 0.1f);
      },
      [&] { rules._UpdateFaceKeypoints10(nullptr, centre, 0.1f, 0.9f); },
      [&] {
        rules._UpdateFaceKeypoints11(nullptr, {0.1f, 0.0f}, 0.1f);
      },
  };
  for (std::size_t rule = 1; rule <= 11; ++rule) {
    SCOPED_TRACE(rule);
    // Clears the lines of the previous rule. The bracket after the number in the searched text
    // keeps type1 from matching type10 or type11.
    log.Clear();
    calls[rule - 1]();
    EXPECT_TRUE(log.Contains("currentPoint is nil(type" + std::to_string(rule) + ") !"));
  }
  // The table left out the second point of the pair; this leaves out the first, and the point that
  // is present must stay in both cases.
  rules._UpdateFaceKeypoints5(nullptr, rules.At(82), 0.1f, 0.9f);
  EXPECT_EQ(keypoints, face_) << "neither point of a pair with a missing one moves";
  // A rule whose own landmarks the list lacks: the face without its eye centres.
  LandmarkList shorter(face_.begin(), face_.begin() + 100);
  log.Clear();
  // The lambda is called on the spot to build a set of coefficients in which only type 3 is
  // switched on, so the message can come from that rule alone.
  Rules(shorter, aspect_)._getWarpedKeyPoints([] {
    Coefficients c;
    c.c[3] = 1.0;
    return c;
  }());
  EXPECT_TRUE(log.Contains("currentPoint is nil(type3) !"));
  EXPECT_EQ(shorter, LandmarkList(face_.begin(), face_.begin() + 100));
}

}  // namespace
}  // namespace glimmora::facelift::micro_shaping
