// The eye angle and distance module on the test face: its control points (rest and target), the
// parameter set each distance strength chooses, its guards, the landmarks it moves rigidly with the
// eyes, the warp's switch, and the editor's steps and logs.
#include "facelift/eye_ang_dis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Draws the test face, then reads back the control points sent to the material and the
// displacement of the landmarks, which have to agree. The draw comes first in these tests because
// it stores the eye centres that the displacement step turns about. Set replaces a list in the
// config, and the lists tested hold four numbers: inner extent r1, outer extent r2, distance and
// angle in degrees. A landmark's new place is its old place minus its displacement entry.
class EyeAngDisTest : public testing::ModuleProbe<EyeAngDis> {
 protected:
  void Set(const char* key, std::initializer_list<double> numbers) {
    value::Values list;
    for (double n : numbers) list.push_back(value::Num(n));
    config.asTable()->rawset(key, value::Value(value::Table::List(list)));
  }
  // The angle from the first eye's rest point to its target about the stored centre, in degrees.
  float TurnOfFirstInnerPoint() const {
    const Point c = *module.center_left;
    const Point a = module.eyead_left.from[0] - c, b = module.eyead_left.to[0] - c;
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.0f / 3.1415926f;
  }
};

// With both strengths at zero the 16 points per eye are sent in pairs of equal rest and target, so
// the picture would be the same with the warp on.
TEST_F(EyeAngDisTest, AtStrengthZeroEveryTargetIsItsRestPoint) {
  const LandmarkList points = Points();
  module._DrawQuad(quad, Args(points));
  const auto from = SentArray<maths::vector2array>("UNIFORM_EYEAD_LEFT_FROM");
  ASSERT_EQ(from.Size(), 16);
  EXPECT_EQ(from, SentArray<maths::vector2array>("UNIFORM_EYEAD_LEFT_TO"));
  EXPECT_EQ(SentArray<maths::vector2array>("UNIFORM_EYEAD_RIGHT_FROM"),
            SentArray<maths::vector2array>("UNIFORM_EYEAD_RIGHT_TO"));
  EXPECT_EQ(SentArray<maths::vector3array>("UNIFORM_EYEAD_TRIANGLE").Size(), 22);
  EXPECT_EQ(Vector1("UNIFORM_EYEADCOEF"), 0.0f) << "nothing to warp";
  const DisplacementList list = Displacement(points);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], Point(0.0f)) << i;
}

// A distance strength above 0 picks EyeAngleDistance, while 0 or below picks
// EyeAngleDistance_minus. The two lists differ in angle, 10 against 4, so the turn shows which was
// used: angle 1.0 with distance 0.0 turns by 4 degrees, and 0.5 with -1.0 by 0.5 * 4 = 2.
TEST_F(EyeAngDisTest, ChoosesTheParameterSetByTheDistanceStrength) {
  Set("EyeAngleDistance", {0.2, 0.6, 0.1, 10});
  Set("EyeAngleDistance_minus", {0.2, 0.6, -0.1, 4});
  const LandmarkList points = Points();
  // The unit vector from the first eye's centre to the other's; distance moves are measured along
  // it.
  const Point u = glm::normalize(EyeAngDis::_get_eye_center(points, defined_kolv().RightEyeKeyPoints()) -
                                 EyeAngDis::_get_eye_center(points, defined_kolv().LeftEyeKeyPoints()));
  struct Case {
    double ang, dis;
    float degrees;
    float along;  // the sign of the first eye's outer-corner move along the line to the other eye
  } cases[] = {
      {1.0, 0.0, 4.0f, 0.0f}, {1.0, 0.5, 10.0f, 1.0f}, {0.0, -0.5, 0.0f, -1.0f}, {0.5, -1.0, 2.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ang) + ", " + std::to_string(c.dis));
    module.SetCoef(c.ang, c.dis);
    module._DrawQuad(quad, Args(points));
    const Point corner = points[61];
    const Point moved = corner - Displacement(points)[61];
    // The turn can be read from the control point only without a distance move, since a shift
    // along u would change the angle about the stored centre too.
    if (c.along == 0.0f) {
      EXPECT_NEAR(TurnOfFirstInnerPoint(), c.degrees, 1e-3);
    } else {
      EXPECT_GT(glm::dot(moved - corner, u) * c.along, 0.0f);
    }
    // Every landmark of the eye moves as its inner control points do: rigidly.
    const Point p = points[75], q = p - Displacement(points)[75];
    Point turned = p;
    // rotatePoint changes its argument in place and takes radians, so a copy of the landmark is
    // turned and p stays as it was.
    EyeAngDis::rotatePoint(turned, *module.center_left,
                           3.1415926f / 180.0f * (c.dis > 0 ? 10.0f : 4.0f) * static_cast<float>(c.ang));
    const float w = glm::length(points[58] - points[61]);
    // The shift is a share of the eye width w, with the sign from the chosen list: strength 0.5
    // gives 0.1 * 0.5 = 0.05 widths towards the other eye, and -0.5 gives -0.05, away from it.
    const float d = c.dis > 0 ? 0.1f * static_cast<float>(c.dis) : -0.1f * static_cast<float>(-c.dis);
    EXPECT_NEAR(glm::length(q - (turned + u * (d * w))), 0.0f, 1e-5);
  }
}

// An r2 of 0.2 below an r1 of 0.4 is raised to 0.4, so the outer control point falls on the inner
// one. Each draw warns once for each eye, giving 2 lines and then 4.
TEST_F(EyeAngDisTest, AnOuterExtentBelowTheInnerIsWarnedOncePerEyeAndRaised) {
  Set("EyeAngleDistance", {0.4, 0.2, 0.1, 6});
  module.SetCoef(1.0, 1.0);
  corelib::LogCapture log;
  module._DrawQuad(quad, Args(Points()));
  EXPECT_EQ(log.Count("warning: eye width r2 too small; r2=0.2<r1=0.4"), 2u);
  EXPECT_EQ(module.eyead_left.from[0], module.eyead_left.from[1]) << "r2 = r1";
  module._DrawQuad(quad, Args(Points()));
  EXPECT_EQ(log.Count("warning: eye width r2 too small"), 4u) << "again each draw";
}

TEST_F(EyeAngDisTest, AChordOfCoincidingEndsTakesTheXDirection) {
  LandmarkList points = Points();
  // Only 0.00005 apart, the two ends are too close to give a direction. The points beyond them are
  // then set along x, by the inner extent of 0.2 eye widths, to the left of one end and to the
  // right of the other.
  points[76] = points[75] + Point(0.00005f, 0.0f);  // entries 3 and 7 of the first eye
  module._DrawQuad(quad, Args(points));
  const float w = glm::length(points[58] - points[61]);
  EXPECT_NEAR(module.eyead_left.from[8].x, points[75].x - w * 0.2f, 1e-6);
  EXPECT_NEAR(module.eyead_left.from[8].y, points[75].y, 1e-6);
  EXPECT_NEAR(module.eyead_left.from[10].x, points[76].x + w * 0.2f, 1e-6);
}

TEST_F(EyeAngDisTest, MovesExtraPointsOnlyInListsThatHaveThem) {
  module.SetCoef(1.0, 1.0);
  for (LandmarkLayout layout : {LandmarkLayout::FaceForehead, LandmarkLayout::FaceExtraForehead}) {
    const LandmarkList points = Points(layout);
    module._DrawQuad(quad, Args(points));
    const DisplacementList list = Displacement(points);
    const bool extra = points.size() >= 240;
    // Index 106 is a forehead point in one layout and an extra point in the other. So the length
    // decides: from 240 points on, the 44 entries 106 to 149 move with the eyes, and the forehead
    // stays in both.
    for (std::size_t i = 106; i < list.size(); ++i) EXPECT_EQ(list[i] != Point(0.0f), extra && i < 150) << i;
    for (std::size_t id : {104u, 105u, 74u, 77u, 52u, 61u}) EXPECT_NE(list[id], Point(0.0f)) << id;
    EXPECT_EQ(list[16], Point(0.0f));
  }
}

TEST_F(EyeAngDisTest, TheStepTurnsAboutTheCentresOfTheFaceDrawnLast) {
  module.SetCoef(1.0, 0.0);
  const LandmarkList points = Points();
  LandmarkList shifted = points;
  for (Point& p : shifted) p += Point(0.05f, 0.0f);
  module._DrawQuad(quad, Args(points));
  const Point stored = *module.center_left;
  const DisplacementList unshifted = Displacement(points);
  // No draw has seen the shifted face yet, so this step still turns about the centres of the first
  // one and gives a different result from the one after its own draw.
  const DisplacementList afterFirst = Displacement(shifted);
  module._DrawQuad(quad, Args(shifted));
  EXPECT_NEAR(module.center_left->x, stored.x + 0.05f, 1e-6);
  const DisplacementList afterOwn = Displacement(shifted);
  EXPECT_NE(afterFirst[61], afterOwn[61]) << "the centres come from the draw";
  EXPECT_NEAR(glm::length(afterOwn[61] - unshifted[61]), 0.0f, 1e-5)
      << "a face's own centres move it as the unshifted one";
}

TEST_F(EyeAngDisTest, TheWarpSwitchesOnForAnyStrengthThatMovesTheEyes) {
  struct Case {
    double ang, dis;
    float sent;
  } cases[] = {{0.0, 0.0, 0.0f}, {0.0, -1.0, 1.0f}, {1.0, 0.0, 1.0f}};
  // What is sent is a switch and not the strength: a distance of -1.0 still sends 1. Each case
  // gets a quad of its own, so a value left by the case before can't pass the check.
  for (const Case& c : cases) {
    render::QuadNode fresh;
    module._InitQuad(fresh, record);
    module.SetCoef(c.ang, c.dis);
    module._DrawQuad(fresh, Args(Points()));
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("UNIFORM_EYEADCOEF");
    EXPECT_EQ(fresh.render->GetParameter(id).as<maths::vector1>()->x, c.sent) << c.ang << ", " << c.dis;
  }
}

TEST_F(EyeAngDisTest, TheEditorLogsTheFourValuesAndSendsNothing) {
  corelib::LogCapture log;
  // The attribute Dis writes the third of the four numbers.
  module.UpdateParaValue(quad, config, ParamEdit{45, "Dis", 0.3}, Args(Points()));
  EXPECT_TRUE(log.Contains("eye: para= 0.2 ,0.6 ,0.3 ,6"));
  // An unknown attribute changes nothing but still logs the values, hence two equal lines.
  module.UpdateParaValue(quad, config, ParamEdit{45, "Other", 9.0}, Args(Points()));
  EXPECT_EQ(log.Count("eye: para= 0.2 ,0.6 ,0.3 ,6"), 2u);
  EXPECT_EQ(SentArray<maths::vector2array>("UNIFORM_EYEAD_LEFT_FROM").Size(), 0);
  const value::Values params = module.GetParams(config);
  ASSERT_EQ(params.size(), 1u);
  // GetParams hands out the config's own table and not a copy, so a change made through it is a
  // change of the config.
  EXPECT_EQ(params[0].tablePointer(), config.tablePointer()->rawget("EyeAngleDistance").tablePointer());
}

TEST_F(EyeAngDisTest, FullOnOrOffSetsBothStrengthsAndLogsThem) {
  struct Case {
    double ang, dis;
    const char* text;
  } cases[] = {{1.0, 1.0, "eye: ang coef= 1 dis coef:1"},
               {1.0, 0.5, "eye: ang coef= 1 dis coef:0"},
               {2.0, 1.0, "eye: ang coef= 0 dis coef:1"}};
  // Each half is full on at exactly 1.0 and off at other values: 0.5 and 2.0 both give 0. The
  // capture is made anew for each case so that an earlier line can't match.
  for (const Case& c : cases) {
    corelib::LogCapture log;
    module.UpdateCoeff(quad, CoeffEdit{c.ang, c.dis}, Args(Points()));
    EXPECT_TRUE(log.Contains(c.text)) << c.text;
  }
}

TEST_F(EyeAngDisTest, SwitchesAndTemporaryStrengthsAreKeptPerHalf) {
  module.SetCoef(0.3, 0.4);
  // Switching on replaces the strength 0.3 with the temporary one, and leaves the other half
  // alone.
  module._SwitchAng(true);
  EXPECT_EQ(module.coef_ang, 1.0) << "the temporary strength after set-up";
  EXPECT_EQ(module.coef_dis, 0.4);
  module._SetDisTempCoef(0.7);
  EXPECT_EQ(module.coef_dis, 0.4) << "not switched";
  module._SwitchDis(true);
  EXPECT_EQ(module.coef_dis, 0.7);
  // Switching off sets 0; the 0.3 from before the switch doesn't come back.
  module._SwitchAng(false);
  EXPECT_EQ(module.coef_ang, 0.0);
  module.SetCoefDis(std::nullopt);
  EXPECT_EQ(module.coef_dis, 0.0) << "a missing strength counts as 0";
  // Set-up puts both temporary strengths back to 1, including the 0.7 stored above.
  module._InitParams(defined_kolv());
  EXPECT_EQ(module.coef_dis_temp, 1.0);
  EXPECT_EQ(module.coef_ang_temp, 1.0);
}

}  // namespace
}  // namespace glimmora::facelift
