// The processor side of the five-coefficient face lift: coefficients from levels, the face window,
// the eye radii, the face lens arrays, the two lens functions and the landmark warp of one face, all
// predicted from their formulas and the test face's landmarks.
#include "facelift/newfacelift_warp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "facelift/defined_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// The expected values fix the shape of each curve. The eye runs linearly from 1.0 to 2.1, while
// face and chin rise with the square root of the level: 0.48 * sqrt(25 / 100) = 0.24, so a quarter
// of the level already gives half the strength. Below 0 the face and chin values stay at 0, but
// the mouth keeps its sign.
TEST(NewFaceLiftCoefficients, LevelsMakeTheCoefficientsOfTheirTable) {
  struct Case {
    const char* name;
    double (*coefficient)(double);
    double level, expected;
  } cases[] = {
      {"eye 0", EyeCoefficient, 0, 1.0},        {"eye 100", EyeCoefficient, 100, 2.1},
      {"face 100", FaceCoefficient, 100, 0.48}, {"face 25", FaceCoefficient, 25, 0.24},
      {"chin 100", ChinCoefficient, 100, 0.48}, {"face below 0", FaceCoefficient, -30, 0.0},
      {"chin below 0", ChinCoefficient, -1, 0}, {"nose 100", NoseCoefficient, 100, 1.0},
      {"mouth 50", MouthCoefficient, 50, 1.0},  {"mouth -50", MouthCoefficient, -50, -1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.coefficient(c.level), c.expected, 1e-12) << c.name;
  EXPECT_EQ(ScaleRatio(1.0), 0.0f);
  // One level above neutral already gives 0.5, where the neutral coefficient 1.0 gives exactly 0,
  // so a tiny level does not mean a tiny ratio.
  EXPECT_EQ(ScaleRatio(EyeCoefficient(1)), 0.5f);
}

TEST(NewFaceLiftCoefficients, MissingLevelsKeepTheirCoefficientsAndNeutralMeansOff) {
  NewFaceLiftCoefficients k;
  EXPECT_TRUE(k.AllOff());
  k.SetLevels(10, 20, 30, 40, 50);
  EXPECT_FALSE(k.AllOff());
  // The arguments run eye, face, chin, nose, mouth. An empty optional keeps the value of the
  // previous call, so nose level 40 still reads 0.4 and mouth level 50 still reads 1.0, whereas an
  // explicit 0 resets them, as the next call shows.
  k.SetLevels(0, 0, 0, std::nullopt, std::nullopt);
  EXPECT_DOUBLE_EQ(k.nosecoef, 0.4);
  EXPECT_DOUBLE_EQ(k.mouthcoef, 1.0);
  k.SetLevels(0, 0, 0, 0, 0);
  EXPECT_TRUE(k.AllOff());
}

TEST(NewFaceLiftWindow, CoversTheLandmarksPaddedByAFifth) {
  const LandmarkList points{{-0.2f, 0.0f}, {0.2f, 0.1f}, {0.0f, -0.3f}, {0.1f, 0.3f}};
  // The box is 0.4 wide and 0.6 high. A fifth on each side makes it 1.4 times as large, and
  // because the grid ends at 0.25 rather than 0.5 the zoom is twice that: 0.4 * 1.4 * 2 = 1.12 and
  // 0.6 * 1.4 * 2 = 1.68.
  const FaceWindow window = FaceWindowOf(points);
  EXPECT_NEAR(window.centre.x, 0.0f, 1e-6f);
  EXPECT_NEAR(window.centre.y, 0.0f, 1e-6f);
  EXPECT_NEAR(window.zoom.x, 1.12f, 1e-6f);
  EXPECT_NEAR(window.zoom.y, 1.68f, 1e-6f);
  // Here the centre is (0.2, 0.4) and the zoom (0.56, 1.12), so the corner works out as 0.25 *
  // 0.56 + 0.2 = 0.34 and 0.25 * 1.12 + 0.4 = 0.68. A centre off the origin is what brings the
  // translation into the test.
  const FaceWindow shifted = FaceWindowOf({{0.1f, 0.2f}, {0.3f, 0.6f}});
  const maths::Matrix33 m = shifted.ZoomScale();
  // Rows act on (x, y, 1): grid corner (0.25, 0.25) lands on the padded corner (0.34, 0.68).
  const maths::vector3 corner = m * maths::vector3(0.25f, 0.25f, 1.0f);
  EXPECT_NEAR(corner.x, 0.34f, 1e-6f);
  EXPECT_NEAR(corner.y, 0.68f, 1e-6f);
  // The x translation is 0.2, so a 0 here shows that the first index is the column. The bottom
  // corner is 0 where an affine matrix has 1, so only x and y of a product can be used as a point.
  EXPECT_EQ(m[0][2], 0.0f);
  EXPECT_EQ(m[2][2], 0.0f);
}

TEST(NewFaceLiftLenses, TheFaceLensPullsItsSourceTowardsTheTargetAndFadesOut) {
  const Point source(0.1f, 0.2f), target(0.4f, 0.6f);
  const float R = 0.3f, delta = 0.02f;
  // At the source itself the distance term drops out, leaving (0.09 / 0.0904)^2 * 0.02, about
  // 0.0198. The direction is (0.6, 0.8), so the point moves by roughly (0.0119, 0.0159).
  const float expected = std::pow(R * R / (R * R + delta * delta), 2.0f) * delta;
  const Point moved = _UpdateFaceKeypoints(source, source, target, R, delta, 1.5f);
  const Point u = (target - source) / glm::length(target - source);
  EXPECT_NEAR(moved.x, source.x + expected * u.x, 1e-7f);
  EXPECT_NEAR(moved.y, source.y + expected * u.y, 1e-7f);
  EXPECT_EQ(_UpdateFaceKeypoints(Point(0.1f, 0.5f), source, target, R, delta, 1.5f), Point(0.1f, 0.5f))
      << "0.3 away is 0.45 aspect-corrected: outside";
  // With source and target equal, normalising the direction would divide by zero; the point has to
  // come back unchanged instead of as NaN.
  EXPECT_EQ(_UpdateFaceKeypoints(source, source, source, R, delta, 1.0f), source) << "no direction";
  // The second form takes radius and strength in units of the source-target distance (0.5 here).
  const Point scaled = _UpdateFaceKeypoints2(source, source, target, R, delta, 1.5f);
  // The distance of 0.5 is the plain length of (0.3, 0.4), without the aspect of 1.5 that is also
  // passed in. The equivalent direct call therefore has radius 0.15 and strength 0.01.
  const Point direct = _UpdateFaceKeypoints(source, source, target, 0.5f * R, 0.5f * delta, 1.5f);
  EXPECT_NEAR(scaled.x, direct.x, 1e-7f);
  EXPECT_NEAR(scaled.y, direct.y, 1e-7f);
}

TEST(NewFaceLiftLenses, TheEyeLensEnlargesWithinItsRadius) {
  // A centre at the origin turns scaling about the centre into a plain product, so the expected
  // point is p times the scale. In the first case 0.25 is (1 - 0.05 / 0.1)^2, which makes the
  // scale 1.125. The aspect of 2 stretches y only, so the same 0.05 is inside along x and on the
  // border along y.
  const Point centre(0.0f, 0.0f);
  struct Case {
    Point p;
    float s, expectedScale;
  } cases[] = {{{0.05f, 0.0f}, 0.5f, 1.0f + 0.5f * 0.25f},
               {{0.0f, 0.05f}, 0.5f, 1.0f + 0.5f * 0.0f},  // 0.1 aspect-corrected: on the border
               {{0.02f, 0.0f}, 0.0f, 1.0f},
               {{0.2f, 0.0f}, 0.5f, 1.0f}};
  for (const Case& c : cases) {
    const Point moved = _UpdateEyesKeypoints(c.p, centre, 0.1f, c.s, 2.0f);
    EXPECT_NEAR(moved.x, c.p.x * c.expectedScale, 1e-7f) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(moved.y, c.p.y * c.expectedScale, 1e-7f) << c.p.x << "," << c.p.y;
  }
}

class NewFaceLiftWarpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
    // landmark list.
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
    auto table = value::Table::Make();
    const auto pair = [](double a, double b) {
      return value::Value(value::Table::List({value::Num(a), value::Num(b)}));
    };
    table->rawset("noseparam", value::Value(value::Table::List({pair(0.3, 1.2), pair(0.3, 1.2)})));
    table->rawset("MouthRadius", pair(1.4, 0.9));
    table->rawset("MouthScale", pair(0.3, 0.8));
    config = value::Value(table);
    // The modules get their definitions first and then the configuration. The record is dropped
    // after each turn because these tests drive the processor side and fill no quad.
    for (WarpModule* module : modules) {
      module->_InitParams(defined_dovra());
      ShaderParams record;
      module->SetParams(config, record);
    }
  }
  // Warps a copy, so keypoints stays the reference for comparisons. The levels in k do not set the
  // strengths held by the two modules; a test that needs those calls SetCoef itself.
  LandmarkList Warped(float rate = 1.0f) {
    LandmarkList points = keypoints;
    _getWarpedKeyPoints(points, NewFaceLiftFace{k, face.aspect_ratio(), config, rate}, modules);
    return points;
  }
  static bool IsEyePoint(std::size_t id) { return (id >= 52 && id <= 63) || (id >= 72 && id <= 76); }

  // rt has to stay above nose and mouth: members are initialised in order of declaration, and both
  // modules are built from it. The modules array only points at those two members.
  runtime::Runtime& rt = runtime::Current();
  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config;
  NoseShin nose{rt};
  MouthScale mouth{rt};
  WarpModule* modules[2] = {&nose, &mouth};
  NewFaceLiftCoefficients k;
};

TEST_F(NewFaceLiftWarpTest, NeutralCoefficientsMoveNothing) {
  // The comparison is exact, so a neutral warp may not even round a coordinate.
  EXPECT_EQ(Warped(), keypoints);
}

TEST_F(NewFaceLiftWarpTest, TheFaceLevelPullsTheContourAndEyeZeroLeavesTheEyes) {
  k.SetLevels(0, 100, 0, 0, 0);
  const LandmarkList warped = Warped();
  // Contour point 0 is the first lens: moved towards the nose bridge 43 by the lens's amount.
  const float R = 0.3744f, delta = 0.018f * 0.48f * 1.2f;
  const float amount = std::pow(R * R / (R * R + delta * delta), 2.0f) * delta;
  const Point u = (keypoints[43] - keypoints[0]) / glm::length(keypoints[43] - keypoints[0]);
  EXPECT_NEAR(warped[0].x, keypoints[0].x + amount * u.x, 1e-6f);
  EXPECT_NEAR(warped[0].y, keypoints[0].y + amount * u.y, 1e-6f);
  EXPECT_LT(std::abs(warped[32].x - keypoints[43].x), std::abs(keypoints[32].x - keypoints[43].x))
      << "the other side comes in too";
  for (std::size_t id = 0; id < keypoints.size(); ++id) {
    if (IsEyePoint(id)) {
      EXPECT_EQ(warped[id], keypoints[id]) << id;
    }
  }
  EXPECT_EQ(warped[16], keypoints[16]) << "the chin tip follows the chin level";
  EXPECT_NE(warped[80], keypoints[80]) << "the nose wings follow the face level";
}

TEST_F(NewFaceLiftWarpTest, TheEyeLevelWidensTheEyes) {
  k.SetLevels(100, 0, 0, 0, 0);
  const LandmarkList warped = Warped();
  const float before = glm::length(keypoints[55] - keypoints[52]);
  const float after = glm::length(warped[55] - warped[52]);
  EXPECT_GT(after, before);
  EXPECT_EQ(warped[74], keypoints[74]) << "the centres stay";
  EXPECT_EQ(warped[0], keypoints[0]);
  // The level widens the reach of the lens as well: the distance from centre 74 to point 54 is
  // multiplied by 0.72 and by the eye coefficient, 2.1 at level 100.
  const maths::vector2 radius = EyeLensesOf(keypoints).Radius(k.eyecoef);
  EXPECT_NEAR(radius.x, 0.72f * glm::length(keypoints[54] - keypoints[74]) * 2.1f, 1e-6f);
}

TEST_F(NewFaceLiftWarpTest, TheChinLevelMovesTheLowerContourAndChinTip) {
  k.SetLevels(0, 0, 100, 0, 0);
  const LandmarkList warped = Warped();
  // The ids probe both ends of the chin range: 9 and 23 move, while their neighbours 8 and 24
  // belong to the face level and must stay exactly in place.
  for (std::size_t id : {9u, 15u, 16u, 17u, 23u}) EXPECT_NE(warped[id], keypoints[id]) << id;
  for (std::size_t id : {0u, 8u, 24u, 32u, 80u}) EXPECT_EQ(warped[id], keypoints[id]) << id;
}

TEST_F(NewFaceLiftWarpTest, ATurnedHeadStopsTheModulesButNotTheDriversOwnSteps) {
  k.SetLevels(0, 100, 0, 100, 50);
  // The module strengths are copied over by hand from k, giving 1.0 for both; otherwise the nose
  // and mouth checks below would have nothing to show.
  nose.SetCoef(k.nosecoef);
  mouth.SetCoef(k.mouthcoef);
  const LandmarkList straight = Warped(1.0f);
  const LandmarkList turned = Warped(0.0f);
  EXPECT_NE(straight[78], keypoints[78]);
  EXPECT_NE(straight[86], keypoints[86]);
  EXPECT_EQ(turned[78], keypoints[78]) << "the nose module moves nothing at rate 0";
  EXPECT_EQ(turned[86], keypoints[86]) << "nor the mouth module";
  EXPECT_NE(turned[0], keypoints[0]) << "the contour steps take no rate";
  EXPECT_EQ(turned[0], straight[0]);
}

TEST_F(NewFaceLiftWarpTest, TheFaceLensArraysPairEachPointWithItsTarget) {
  const maths::vector4array points = FacePoints(keypoints);
  // Sides alternate: 18 entries for contour 0 to 8 and 24 to 32, 14 for 9 to 15 and 17 to 23, four
  // for 80 to 83, and the chin tip last. Reordering them would pair points with the wrong
  // parameters.
  ASSERT_EQ(points.Size(), 37);
  const auto entry = [this](int a, int b) { return maths::vector4(keypoints[a], keypoints[b]); };
  EXPECT_EQ(points[0], entry(0, 43));
  EXPECT_EQ(points[1], entry(32, 43));
  EXPECT_EQ(points[17], entry(24, 43));
  EXPECT_EQ(points[18], entry(9, 31));
  EXPECT_EQ(points[19], entry(23, 1));
  EXPECT_EQ(points[31], entry(17, 7));
  EXPECT_EQ(points[32], entry(80, 81));
  EXPECT_EQ(points[35], entry(83, 82));
  EXPECT_EQ(points[36], entry(16, 43));

  const maths::vector2array setUp = FaceParameters();
  // Two mirrored points share one parameter: 18 pairs and the lone chin tip make 19 entries for 37
  // points.
  ASSERT_EQ(setUp.Size(), 19);
  EXPECT_EQ(setUp[2], maths::vector2(0.3744f, 0.0252f));
  EXPECT_NEAR(setUp[9].y, 0.01854f * 1.1f, 1e-8f);
  EXPECT_EQ(setUp[16], maths::vector2(0.72f, 0.054f));
  EXPECT_EQ(setUp[18], maths::vector2(0.5925f, 0.02376f));
  const maths::vector2array perFace = FaceParameters(keypoints);
  // Only the nose wing entries depend on the face. If 82 and 83 were 0.1 apart, the scale would be
  // 0.3 and the radius 0.72 * 0.3 = 0.216; contour entry 15 keeps its set-up value.
  const float scale = 3.0f * glm::length(keypoints[82] - keypoints[83]);
  EXPECT_NEAR(perFace[16].x, 0.72f * scale, 1e-6f);
  EXPECT_NEAR(perFace[17].y, 0.054f * scale, 1e-7f);
  EXPECT_EQ(perFace[15], setUp[15]);
}

TEST_F(NewFaceLiftWarpTest, TheQuadValuesAreTakenFromTheLandmarksAndTheFadedStrengths) {
  k.SetLevels(50, 100, 25, 0, 0);
  // The fade of 0.5 halves the strengths, 0.48 to 0.24 and 0.24 to 0.12, but leaves the eye radii
  // at the full coefficient for level 50, 1 + 0.011 * 50 = 1.55.
  const FaceQuadValues values = FaceQuadValuesOf(keypoints, k, 0.5f);
  EXPECT_EQ(values.leftEye, keypoints[74]);
  EXPECT_EQ(values.rightEye, keypoints[77]);
  const float r1 = glm::length(keypoints[54] - keypoints[74]);
  const float r2 = glm::length(keypoints[59] - keypoints[77]);
  EXPECT_NEAR(values.radius.x, 0.72f * r1 * 1.55f, 1e-6f);
  EXPECT_NEAR(values.radius.y, 0.72f * r2 * 1.55f, 1e-6f);
  EXPECT_FLOAT_EQ(values.faceStrength, 0.24f);
  EXPECT_FLOAT_EQ(values.chinStrength, 0.12f);
  EXPECT_EQ(values.facePoints, FacePoints(keypoints));
  EXPECT_EQ(values.faceParameters, FaceParameters(keypoints));
  EXPECT_EQ(values.zoomScale, FaceWindowOf(keypoints).ZoomScale());
}

TEST_F(NewFaceLiftWarpTest, AShortListIsLeftAlone) {
  k.SetLevels(100, 100, 100, 100, 50);
  // The lenses index landmarks up to 83, so a list of 20 has to be turned away before any lookup,
  // and the lens array comes back empty.
  LandmarkList shortList(20, Point(0.1f, 0.1f));
  const LandmarkList before = shortList;
  _getWarpedKeyPoints(shortList, NewFaceLiftFace{k, 1.7f, config, 1.0f}, modules);
  EXPECT_EQ(shortList, before);
  EXPECT_EQ(FacePoints(shortList).Size(), 0);
}

}  // namespace
}  // namespace glimmora::facelift
