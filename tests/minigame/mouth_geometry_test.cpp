// The mouth crop's geometry, predicted from the crop's formulas over hand-placed landmarks: the
// opening angle, its de-jitter and the scale, the centre's de-jitter, the extended outline and its
// Bezier smoothing, and the parameter copy a crop takes from its `bigmouth` object (in the runtime of
// the person target that makes it).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/json/orvel_json.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/bigmouth/headtargetgame.h"
#include "minigame/bigmouth/mouth_geometry.h"
#include "minigame/bigmouth/paradef.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/parse_parameters.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::minigame::bigmouth {
namespace {

// Uses pi to full double precision, while the crop's own conversion uses 3.1415926. At 40 degrees
// the two differ by about 7e-7, which is why the angle check below allows 1e-6.
constexpr double kDeg = 180 / 3.141592653589793;

// 106 landmarks: the outer mouth line K84..K95 on an ellipse about `centre`, and the inner points
// K97, K98, K99, K102 so that the angle at K97 and at K99 between K98 and K102 is `angle` degrees.
Points Face(Point centre, double angle, double rx = 0.1, double ry = 0.05) {
  // Landmarks that are not placed below stay at the centre, so the vector has its full length and
  // each index the crop reads is valid.
  Points k(106, centre);
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * 3.141592653589793 * i / 12;
    // K84 lies on the right end of the ellipse, K87 a quarter turn on at centre.y + ry, and K90 on
    // the left end. The twelve points are symmetric, so their mean is `centre`.
    k[84 + i] = {centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
  }
  // The two arms of length 0.05 leave K97 at plus and minus half the angle. For 40 degrees they
  // run at +20 and -20, and the angle between them is 40.
  const double half = angle / 2 / kDeg;
  // K98 and K102 above and below, K97 and K99 at the same place to their left.
  k[97] = k[99] = {centre.x - 0.05, centre.y};
  k[98] = {centre.x - 0.05 + 0.05 * std::cos(half), centre.y + 0.05 * std::sin(half)};
  k[102] = {centre.x - 0.05 + 0.05 * std::cos(half), centre.y - 0.05 * std::sin(half)};
  return k;
}

// Each triple names the vertex first and then the ends of its two arms. The mean is checked with
// unequal triples, since equal ones could not show whether both are used.
TEST(MouthGeometry, TheOpeningAngleIsTheMeanOfTheTwoTriplesAndZeroForZeroLengthArms) {
  const paradef p;
  EXPECT_NEAR(OpeningAngle(Face({0, 0}, 40), p), 40, 1e-6);
  Points k = Face({0, 0}, 40);
  k[99] = {0.3, 0.2};  // the second triple now opens by another angle
  const double b = AngleAt(k[99], k[98], k[102], p);
  EXPECT_NEAR(OpeningAngle(k, p), (AngleAt(k[97], k[98], k[102], p) + b) / 2, 1e-12);
  EXPECT_NEAR(
      b,
      std::acos(((k[98].x - 0.3) * (k[102].x - 0.3) + (k[98].y - 0.2) * (k[102].y - 0.2)) /
                std::hypot(k[98].x - 0.3, k[98].y - 0.2) / std::hypot(k[102].x - 0.3, k[102].y - 0.2)) *
          180 / 3.1415926,
      1e-9);
  // With all four points in one place the cosine would be zero divided by zero. The result has to
  // be exactly 0 and not NaN, which would spread into the scale and the outline.
  k[98] = k[102] = k[97] = k[99];
  EXPECT_EQ(AngleAt(k[97], k[98], k[102], p), 0.0) << "arms of zero length";
  EXPECT_EQ(OpeningAngle(k, p), 0.0);
  // Fifty points end long before index 97, so the size must be checked before any landmark is
  // read.
  EXPECT_EQ(OpeningAngle(Points(50), p), 0.0) << "a face without the landmarks";
}

TEST(MouthGeometry, TheScaleIsTheRatioTimesTheAngleAndNeverBelowOne) {
  const paradef p;
  struct Case {
    double angle;
    float scale;
  } cases[] = {{0, 1}, {20, 1}, {27.7, 1}, {45, 1.62f}, {60, 2.16f}, {-30, 1}};
  // With the ratio 0.036, 45 degrees gives 1.62 and 60 gives 2.16. 20 gives 0.72 and -30 gives
  // -1.08, and both are raised to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const maths::vector2 s = CropScale(c.angle, p);
    EXPECT_FLOAT_EQ(s.x, c.scale);
    EXPECT_FLOAT_EQ(s.y, c.scale);
  }
  // 27.7 * 0.036 is 0.9972, just under the limit, so this compares exactly with 1. The ratio
  // passes 1 at 1 / 0.036, about 27.78 degrees.
  EXPECT_EQ(CropScale(27.7, p), maths::vector2(1, 1)) << "exactly one below about 27.8 degrees";
}

// The limit itself counts as a large change: 30 to 35 and 30 to 25 are taken whole. Inside it, 30
// to 33 gives 32.1 and 30 to 26 gives 27.2, so the direction makes no difference.
TEST(MouthGeometry, AnglesWithinFiveDegreesBlendSeventyToThirtyLargerChangesAreTakenWhole) {
  const paradef p;
  struct Case {
    double stored, next, expected;
  } cases[] = {
      {30, 33, 0.7 * 33 + 0.3 * 30}, {30, 26, 0.7 * 26 + 0.3 * 30}, {30, 35, 35}, {30, 40, 40}, {30, 25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    CropState state;
    EXPECT_EQ(DejitterAngle(state, c.stored, p), c.stored) << "the first frame takes the raw angle";
    EXPECT_FALSE(state.firstFrame);
    EXPECT_NEAR(DejitterAngle(state, c.next, p), c.expected, 1e-12);
    // The state keeps the blended angle and not the raw one, so the following frame is compared
    // with what was last returned.
    EXPECT_NEAR(state.angle, c.expected, 1e-12);
  }
}

// A step of 0.01 from 0.3 gives 0.307 and a step of -0.015 gives 0.2895, while steps of 0.03 and
// 0.05 pass unchanged. Both axes and a negative step are covered.
TEST(MouthGeometry, CentreMovesUnderTwoHundredthsGoSeventyPercentLargerOnesWhole) {
  const paradef p;
  struct Case {
    Point from, to, expected;
  } cases[] = {
      {{0.3, 0.3}, {0.31, 0.3}, {0.7 * 0.31 + 0.3 * 0.3, 0.3}},
      {{0.3, 0.3}, {0.3, 0.285}, {0.3, 0.7 * 0.285 + 0.3 * 0.3}},
      {{0.3, 0.3}, {0.33, 0.3}, {0.33, 0.3}},
      {{0.3, 0.3}, {0.3, 0.25}, {0.3, 0.25}},
  };
  for (const Case& c : cases) {
    CropState state;
    // The centre has no first-frame rule like the angle's: even the first call compares with
    // whatever the state holds. The start point is therefore written straight into it.
    state.centre = c.from;
    const Point got = DejitterCentre(state, c.to, p);
    EXPECT_NEAR(got.x, c.expected.x, 1e-12);
    EXPECT_NEAR(got.y, c.expected.y, 1e-12);
    EXPECT_EQ(state.centre, got);
  }
}

TEST(MouthGeometry, ARestartedCropTakesTheRawAngleAndComparesTheCentreWithTheScreenCentre) {
  const paradef p;
  CropState state;
  DejitterAngle(state, 40, p);
  ExtendedOutline(Face({0.4, -0.2}, 40), state, p);
  // Without the reset, 42 would lie within five degrees of the stored 40 and be blended to 41.4.
  // The reset makes the next angle count as a first frame again.
  state.Reset();
  EXPECT_EQ(DejitterAngle(state, 42, p), 42.0);
  // A mouth near the screen centre is pulled towards (0, 0); one farther away is not.
  Points near = ExtendedOutline(Face({0.01, 0}, 40), state, p);
  // The last point of the outline is its de-jittered centre. A mouth at 0.01 is less than 0.02
  // from the reset centre (0, 0), so it lands at 0.007.
  EXPECT_NEAR(near.back().x, 0.7 * 0.01, 1e-7);
  state.Reset();
  Points far = ExtendedOutline(Face({0.4, -0.2}, 40), state, p);
  // (0.4, -0.2) is far more than 0.02 from (0, 0), so it is taken as it is.
  EXPECT_NEAR(far.back().x, 0.4, 1e-7);
  EXPECT_NEAR(far.back().y, -0.2, 1e-7);
}

TEST(MouthGeometry, TheOutlineIsExtendedAboutItsCentreAndPlainScaleOneLiesOnTheLandmarks) {
  const Points face = Face({0.4, -0.2}, 30, 0.12, 0.04);
  struct Case {
    double sx, sy;
  } cases[] = {{1.25, 1.25}, {1, 1}, {1.5, 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sx);
    paradef p;
    // The axes scale independently. With 1.5 across, K84 at x = 0.52 lies 0.12 from the centre 0.4
    // and moves to 0.58.
    p.mouthExtendScale = {c.sx, c.sy};
    CropState state;
    const Points extended = ExtendedOutline(face, state, p);
    // Twelve outline points come first and the centre is appended as the thirteenth. Code that
    // walks the outline must leave out that last entry.
    ASSERT_EQ(extended.size(), 13u);
    const Point centre{0.4, -0.2};
    EXPECT_NEAR(extended.back().x, centre.x, 1e-9);
    EXPECT_NEAR(extended.back().y, centre.y, 1e-9);
    for (int i = 0; i < 12; ++i) {
      EXPECT_NEAR(extended[i].x, centre.x + (face[84 + i].x - centre.x) * c.sx, 1e-9);
      EXPECT_NEAR(extended[i].y, centre.y + (face[84 + i].y - centre.y) * c.sy, 1e-9);
    }
  }
}

// The smoothing's formulas, written out once more for one segment's samples.
Point Expected(const Points& e, int i, double t) {
  const int n = 12;
  // Wraps around the closed outline, so at(-1) is point 11 and at(12) is point 0. The centre at
  // index 12 is never picked as a neighbour.
  const auto at = [&](int j) { return e[((j % n) + n) % n]; };
  // Gives the control points before and after landmark j. q divides the line between the two
  // neighbouring midpoints in the ratio of the segment lengths. That line is shifted until q falls
  // on the landmark, and its ends are then drawn in to 0.6 of their distance from it.
  const auto controls = [&](int j, Point& in, Point& out) {
    const Point prev = at(j - 1), pt = at(j), next = at(j + 1);
    const Point mid1{(prev.x + pt.x) / 2, (prev.y + pt.y) / 2},
        mid2{(pt.x + next.x) / 2, (pt.y + next.y) / 2};
    const double l1 = std::hypot(pt.x - prev.x, pt.y - prev.y), l2 = std::hypot(next.x - pt.x, next.y - pt.y);
    // A following segment of zero length would divide by zero, so the ratio is then 1. A zero
    // previous segment needs no such case: r becomes 0 and q is the first midpoint.
    const double r = l2 < 1e-7 ? 1 : l1 / l2;
    const Point q{(mid1.x + r * mid2.x) / (1 + r), (mid1.y + r * mid2.y) / (1 + r)};
    const Point d{pt.x - q.x, pt.y - q.y};
    in = {pt.x + 0.6 * (mid1.x + d.x - pt.x), pt.y + 0.6 * (mid1.y + d.y - pt.y)};
    out = {pt.x + 0.6 * (mid2.x + d.x - pt.x), pt.y + 0.6 * (mid2.y + d.y - pt.y)};
  };
  Point in0, out0, in1, out1;
  // A segment uses the outgoing control of its start landmark and the incoming one of its end
  // landmark, so controls are worked out for both ends.
  controls(i, in0, out0);
  controls(i + 1, in1, out1);
  const Point p0 = at(i), p1 = at(i + 1);
  const double u = 1 - t;
  return {u * u * u * p0.x + 3 * u * u * t * out0.x + 3 * u * t * t * in1.x + t * t * t * p1.x,
          u * u * u * p0.y + 3 * u * u * t * out0.y + 3 * u * t * t * in1.y + t * t * t * p1.y};
}

TEST(MouthGeometry, TheSmoothedOutlineSamplesEachSegmentFromItsLandmarkAndEndsWithTheCentre) {
  const paradef p;
  Points face = Face({0.1, 0.2}, 30, 0.12, 0.04);
  // K87 and K88 coincide, which brings the zero-length branch of the ratio into the comparison.
  face[88] = face[87];  // a segment of zero length
  CropState state;
  const Points extended = ExtendedOutline(face, state, p);
  const Points points = SmoothedOutline(extended, p);
  // Twelve segments with four samples each make 48 points, and the centre is the last.
  ASSERT_EQ(points.size(), 49u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(points[i * 4], extended[i]) << "t = 0 lies on the extended landmark " << i;
    // The samples lie at t = 0.25, 0.5 and 0.75. t = 1 is left out because it is the next
    // segment's t = 0.
    for (int s = 1; s < 4; ++s) {
      const Point expected = Expected(extended, i, s * 0.25);
      EXPECT_NEAR(points[i * 4 + s].x, expected.x, 1e-12) << i << " " << s;
      EXPECT_NEAR(points[i * 4 + s].y, expected.y, 1e-12) << i << " " << s;
    }
  }
  EXPECT_EQ(points[48], state.centre);
  // Eighty points stop short of K84, the first outline landmark, so the result must be empty.
  EXPECT_TRUE(FaceCoods(Points(80), state, p).empty()) << "no outline without the landmarks";
}

TEST(CropParameters, TheTableHoldsTheCropsValues) {
  const paradef p;
  EXPECT_DOUBLE_EQ(p.mouthAngleRatio[0], 0.036);
  EXPECT_DOUBLE_EQ(p.mouthAngleRatio[1], 0.036);
  EXPECT_EQ(p.faceMouthIndex, (std::vector<int>{84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}));
  EXPECT_EQ(p.interPtCount, 8);
  EXPECT_EQ(p.mouthAngleRefIndex, (std::array<int, 3>{97, 98, 102}));
  EXPECT_EQ(p.mouthAngleRefIndexAdd, (std::array<int, 3>{99, 98, 102}));
  EXPECT_EQ(p.mouthExtendScale, (std::array<double, 2>{1.25, 1.25}));
  EXPECT_DOUBLE_EQ(p.mouthJudgeEdge, 0.8);
  EXPECT_EQ(p.mouthEdgeAlpha, (std::array<double, 3>{0.1, 0, 1}));
  EXPECT_DOUBLE_EQ(p.DegToArc, 3.1415926 / 180);
  EXPECT_DOUBLE_EQ(p.ArcToDeg, 180 / 3.1415926);
  EXPECT_EQ(p.zeroJudge, 0.0000001);
  EXPECT_EQ(p.jerkLenCenter, 0.02);
  EXPECT_EQ(p.jerkMouthAngle, 5);
  EXPECT_EQ(p.jerkWeight, 0.7);
  EXPECT_EQ(p.faceMouthMaterial, "/res/material/facecrop.material");
  EXPECT_EQ(p.materialPath, std::vector<std::string>{"docs:glimmora/material/facecrop.material"});
  // Twelve landmarks times 8, halved, give 48. The centre is not part of this count.
  EXPECT_EQ(p.OutlineVertexCount(), 48);
}

TEST(CropParameters, ACropsCopyTakesTheGivenValuesThatAreNotFalseAndKeepsTheRest) {
  auto& json = runtime::Current().Get<core::OrvelJson>();
  // The object mixes usable values with a false, an unknown key and a string where a pair of
  // numbers is needed, so one copy shows that a bad entry does not stop the others from being
  // taken.
  const value::Value bigmouth = json.LoadJsonString(std::string_view(R"({
      "mouthExtendScale": [1, 1.5], "jerkWeight": 0.5, "interPtCount": false, "unknownKey": 3,
      "mouthAngleRatio": "wide", "faceMouthIndex": [84, 86, 88, 90], "mouthEdgeAlpha": [0.2, 0.1, 0.9],
      "faceMouthMaterial": "/res/material/other.material"})"));
  paradef table;
  // The JSON has no such key, so a matching prefix in the copy can come just from the table.
  table.filePrefix = "docs:lightgame/bigmouth/game";
  const paradef copy = CopyWith(table, bigmouth);
  EXPECT_EQ(copy.mouthExtendScale, (std::array<double, 2>{1, 1.5}));
  EXPECT_EQ(copy.jerkWeight, 0.5);
  EXPECT_EQ(copy.interPtCount, 8) << "false keeps the table's value";
  EXPECT_EQ(copy.mouthAngleRatio, table.mouthAngleRatio) << "a value of the wrong shape keeps it too";
  EXPECT_EQ(copy.faceMouthIndex, (std::vector<int>{84, 86, 88, 90}));
  // The count follows the copied landmarks and not the table's: 4 * 8 / 2 = 16.
  EXPECT_EQ(copy.OutlineVertexCount(), 16);
  EXPECT_EQ(copy.mouthEdgeAlpha, (std::array<double, 3>{0.2, 0.1, 0.9}));
  EXPECT_EQ(copy.faceMouthMaterial, "/res/material/other.material");
  EXPECT_EQ(copy.filePrefix, table.filePrefix);
  EXPECT_EQ(table.jerkWeight, 0.7) << "the table itself is untouched";
  // Three landmarks with 3 points each cannot be halved to a whole vertex count. Both values are
  // refused, and the copy keeps the table's twelve landmarks and its 8.
  const value::Value odd =
      json.LoadJsonString(std::string_view(R"({"faceMouthIndex": [84, 85, 86], "interPtCount": 3})"));
  const paradef refused = CopyWith(table, odd);
  EXPECT_EQ(refused.faceMouthIndex.size(), 12u) << "an odd outline would break the mesh";
  EXPECT_EQ(refused.interPtCount, 8);
}

TEST(CropParameters, APersonTargetsCropTakesItsCopyInTheTargetsRuntimeWhileAnotherIsCurrent) {
  runtime::Runtime& own = runtime::Current();
  headtargetgame target(own, nullptr);
  const value::Value bigmouth =
      own.Get<core::OrvelJson>().LoadJsonString(std::string_view(R"({"bigmouth": {"jerkWeight": 0.5}})"));
  ::glimmora::testing::TestRuntime other;
  sticker::ParseParameters parameters;
  ASSERT_TRUE(target.ParseConfig(bigmouth.asTable(), parameters));
  ASSERT_EQ(target.assets.size(), 1u);
  EXPECT_EQ(own.Get<GameModules>().copy.jerkWeight, 0.5);
  // The second runtime is the current one while the target parses, yet it still has the default
  // 0.7. Code that wrote to the current runtime instead of the target's own would fail here.
  EXPECT_EQ((*other).Get<GameModules>().copy.jerkWeight, 0.7);
  // The crop's engine objects go while the runtime current when it was made still lives.
  target.ReleaseResource();
  // `other` is declared after `target` and so is destroyed first. Left to the target's destructor,
  // the assets would go after the runtime that was current when they were made.
  target.assets.clear();
}

}  // namespace
}  // namespace glimmora::minigame::bigmouth
