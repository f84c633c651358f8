// The lip-scale module on the test face: its source and target lists, the weights of the lips' ends
// and the expanded weights of their extra points, the landmarks it moves in every layout, and the
// editor's steps, which send nothing at once.
#include "facelift/lip_scale.h"

#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// The tests set config and the coefficient, hand the landmarks over through Args or Displacement,
// and then read back either the arrays the module sent or the move of each landmark.
class LipScaleTest : public testing::ModuleProbe<LipScale> {
 protected:
  // Replaces the whole LipParam entry, so numbers from an earlier call do not linger. The order is
  // that of the editor's steps below: x, yup, ydown, RUP, RDOWN.
  void SetLipParam(std::initializer_list<double> numbers) {
    value::Values list;
    for (double n : numbers) list.push_back(value::Num(n));
    config.asTable()->rawset("LipParam", value::Value(value::Table::List(list)));
  }
};

TEST_F(LipScaleTest, BuildsCornersInnerContourAndAMovedAndARingPointPerLipPoint) {
  module.SetCoef(1.0);
  const LandmarkList points = Points();
  // With the coefficient at 1.0, the 0.5 given here must come out as UNIFORM_LIPCOEF.
  module._DrawQuad(quad, Args(points, 0.5f));
  const auto source = SentArray<maths::vector2array>("MOUTHTRIANGLEPOINTSOUECE");
  const auto target = SentArray<maths::vector2array>("MOUTHTRIANGLEPOINTTARGET");
  // Two corners, eight inner contour points and ten pairs make 30. The pairs begin at index 10
  // with the moved point first, so pair 3 is at 16 (moved) and 17 (ring).
  ASSERT_EQ(source.Size(), 2 + 8 + 20);
  ASSERT_EQ(target.Size(), source.Size());
  EXPECT_EQ(source[0], points[84]);
  EXPECT_EQ(source[1], points[90]);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(source[i], target[i]) << "fixed " << i;
  for (std::size_t j = 0; j < 10; ++j) {
    EXPECT_NE(source[10 + 2 * j], target[10 + 2 * j]) << "moved " << j;
    EXPECT_EQ(source[11 + 2 * j], target[11 + 2 * j]) << "ring " << j;
  }
  EXPECT_EQ(SentArray<maths::vector3array>("MOUTHTRIANGLES").Size(), 40);
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_LIPCOEF"), 0.5f);
  EXPECT_EQ(module.mouthTriangleSource, source);
}

TEST_F(LipScaleTest, AtStrengthZeroTheTargetIsTheSource) {
  // SetCoef is not called, so the module runs at its starting coefficient. The arrays are still
  // sent, with both lists equal point by point.
  module._DrawQuad(quad, Args(Points()));
  EXPECT_EQ(SentArray<maths::vector2array>("MOUTHTRIANGLEPOINTSOUECE"),
            SentArray<maths::vector2array>("MOUTHTRIANGLEPOINTTARGET"));
  EXPECT_EQ(Vector1("UNIFORM_LIPCOEF"), 0.0f);
  const DisplacementList list = Displacement(Points());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], Point(0.0f)) << i;
}

TEST_F(LipScaleTest, TheEndWeightsDecideHowFarTheEndsMove) {
  module.SetCoef(1.0);
  const LandmarkList points = Points();
  // The fourth number weights the upper lip's ends and the fifth the lower lip's. With 0.0 and
  // 1.0, landmarks 85 and 89 must stay while 91 takes its full move.
  SetLipParam({0.1, 0.4, 0.4, 0.0, 1.0});
  DisplacementList list = Displacement(points);
  EXPECT_EQ(list[85], Point(0.0f)) << "upper ends stay";
  EXPECT_EQ(list[89], Point(0.0f));
  // The vectors are not normalised: v_y is the lips' thickness and v_x the mouth's width, so every
  // move grows with the size of the mouth.
  const Point v_y = points[87] - points[98];
  const Point v_x = points[84] - points[90];
  // Nothing of the upper lip moves sideways: each move is along the thickness alone.
  for (std::size_t id : {86u, 87u, 88u}) EXPECT_NEAR(glm::length(-list[id] - v_y * 0.4f), 0.0f, 1e-6) << id;
  // The lower lip's ends move sideways and lengthwise as far as its middle.
  EXPECT_NEAR(glm::length(list[91] - (v_y * 0.4f + v_x * 0.1f)), 0.0f, 1e-6);
  // The first number is 0 here, so no sideways part can set an end apart from the middle, and the
  // two entries can be compared exactly.
  SetLipParam({0.0, 0.4, 0.4, 1.0, 1.0});
  list = Displacement(points);
  EXPECT_EQ(list[85], list[87]) << "a weight of 1 moves the ends lengthwise as far as the middle";
}

TEST_F(LipScaleTest, MovesTenLandmarksOrFortyWithExtraPoints) {
  module.SetCoef(1.0);
  // All five numbers are non-zero, so no landmark drops out of the count because its weight is 0.
  SetLipParam({0.1, 0.4, 0.4, 1.0, 1.0});
  struct Case {
    LandmarkLayout layout;
    std::size_t moved;
  } cases[] = {{LandmarkLayout::FaceForehead, 10},
               {LandmarkLayout::FaceExtra, 40},
               {LandmarkLayout::FaceExtraForehead, 40}};
  for (const Case& c : cases) {
    const LandmarkList points = Points(c.layout);
    const DisplacementList list = Displacement(points);
    std::size_t moved = 0;
    // The comparison is exact and adds 0 or 1, so even a tiny move counts as a moved landmark.
    for (std::size_t i = 0; i < list.size(); ++i) moved += list[i] != Point(0.0f);
    EXPECT_EQ(moved, c.moved) << points.size();
    // The middle points never move sideways: their move is along the thickness.
    const Point v_y = points[87] - points[98];
    // This is the cross product of the thickness and the move. It is 0 when the two are parallel,
    // whatever the sign or length, so one check serves both the upper and the lower middle.
    EXPECT_NEAR(v_y.x * list[87].y - v_y.y * list[87].x, 0.0f, 1e-7);
    EXPECT_NEAR(v_y.x * list[93].y - v_y.y * list[93].x, 0.0f, 1e-7);
  }
}

TEST_F(LipScaleTest, ExpandsFiveWeightsToFifteen) {
  const auto w = LipScale::ExpandedWeights({3.0f, 6.0f, 9.0f, 12.0f, 15.0f});
  // The five inputs reappear at indices 2, 5, 7, 9 and 12, with values spread evenly between them:
  // thirds in the outer stretches, as 4 = 3 + (6 - 3) / 3, and halves in the inner ones, as 7.5 =
  // (6 + 9) / 2. Both ends run out to 0, giving 1, 2 at the start and 10, 5 at the finish.
  const std::array<float, 15> expected = {1, 2, 3, 4, 5, 6, 7.5f, 9, 10.5f, 12, 13, 14, 15, 10, 5};
  for (std::size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(w[i], expected[i]) << i;
}

TEST_F(LipScaleTest, ALoneNumberCountsAsItsListForm) {
  module.SetCoef(1.0);
  config.asTable()->rawset("LipParam", value::Num(0.3));
  const LandmarkList points = Points();
  const DisplacementList lone = Displacement(points);
  // A lone number stands for both thickness moves, with no sideways move and full weight on the
  // ends.
  SetLipParam({0.0, 0.3, 0.3, 1.0, 1.0});
  const DisplacementList list = Displacement(points);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(lone[i], list[i]) << i;
}

TEST_F(LipScaleTest, TheEditorLogsAndSendsNothingAtOnce) {
  struct Case {
    const char* attribute;
    std::int64_t element;
    const char* text;
  } cases[] = {{"X", 1, "config.LipParam x set to: 0.2"},
               {"YUP", 2, "config.LipParam yup set to: 0.2"},
               {"YDOWN", 3, "config.LipParam ydown set to: 0.2"},
               {"RUP", 4, "config.LipParam RUP set to: 0.2"},
               {"RDOWN", 5, "config.LipParam RDOWN set to: 0.2"}};
  for (const Case& c : cases) {
    // Each case has its own capture, so a matching line can only come from this edit.
    corelib::LogCapture log;
    module.UpdateParaValue(quad, config, ParamEdit{-2, c.attribute, 0.2}, Args(Points()));
    EXPECT_TRUE(log.Contains(c.text)) << c.attribute;
    // The edit is read back from the config's list, whose elements count from 1.
    EXPECT_DOUBLE_EQ(*module.GetParams(config)[0].tablePointer()->rawget(c.element).asNumber(), 0.2);
  }
  corelib::LogCapture log;
  // An unknown attribute logs nothing. This is checked before UpdateCoeff, which writes its line
  // to the same capture.
  module.UpdateParaValue(quad, config, ParamEdit{-2, "Q", 0.2}, Args(Points()));
  EXPECT_TRUE(log.Lines().empty());
  module.UpdateCoeff(quad, CoeffEdit{1.0}, Args(Points()));
  EXPECT_TRUE(log.Contains("Lip Scale coef set to: 1"));
  EXPECT_EQ(SentArray<maths::vector2array>("MOUTHTRIANGLEPOINTSOUECE").Size(), 0) << "nothing sent";
  EXPECT_EQ(Vector1("UNIFORM_LIPCOEF"), 0.0f);
  // The pointers are compared, not the contents: GetParams hands out the config's own list, so an
  // edit made through either is seen by both.
  EXPECT_EQ(module.GetParams(config)[0].tablePointer(),
            config.tablePointer()->rawget("LipParam").tablePointer());
}

}  // namespace
}  // namespace glimmora::facelift
