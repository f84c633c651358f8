// The eyebrow module on the test face: its crossed lenses from the tables, the negated strength, the
// followers of every length and of lists with extra points, and the editor's edits of the
// material's values.
#include "facelift/eye_brow.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using EyeBrowTest = testing::ModuleProbe<EyeBrow>;

// Two lenses pull towards each target: 34 and 35 towards 74, 41 and 40 towards 77. The order
// matters because the material's arrays and the edits below address lenses by this index.
TEST_F(EyeBrowTest, CrossesItsLensesWithTheDirectionRows) {
  ASSERT_EQ(module.lens.size(), 4u);
  const std::size_t sources[] = {34, 41, 35, 40}, targets[] = {74, 77, 74, 77};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(module.lens[i].GetSrcIdx(), sources[i]) << i;
    EXPECT_EQ(module.lens[i].GetDstIdx(), targets[i]) << i;
  }
  EXPECT_EQ(SentArray<maths::vector2array>("EYEBROWPARA").Size(), 4);
  EXPECT_EQ(Vector1("UNIFORM_EYEBROWCOEF"), 0.0f);
}

TEST_F(EyeBrowTest, SendsTheStrengthNegatedAndMovesTheBrowsAccordingly) {
  const LandmarkList points = Points();
  struct Case {
    double coef;
    float sent;
    float rises;  // the sign of the brow's upward move
  } cases[] = {{1.0, -0.5f, 1.0f}, {-1.0, 0.5f, -1.0f}};
  for (const Case& c : cases) {
    module.SetCoef(c.coef);
    // The second argument is a rate that multiplies the strength, so 1.0 at rate 0.5 is sent as
    // -0.5.
    module._DrawQuad(quad, Args(points, 0.5f));
    EXPECT_FLOAT_EQ(Vector1("UNIFORM_EYEBROWCOEF"), c.sent);
    const auto sent = SentArray<maths::vector4array>("EYEBROWPOINTS");
    ASSERT_EQ(sent.Size(), 4);
    // One vector carries a whole lens, the source landmark in its first two numbers and the target
    // in the last two.
    EXPECT_EQ(sent[0], utils::_ArrayToVec4(points[34], points[74]));
    const DisplacementList list = Displacement(points, 0.5f);
    // The landmark moves by minus its entry: up is a negative entry's y.
    EXPECT_GT(-list[34].y * c.rises, 0.0f) << c.coef;
    EXPECT_GT(-list[41].y * c.rises, 0.0f) << c.coef;
  }
}

TEST_F(EyeBrowTest, FollowersOfFaceLandmarksActAtAnyLengthExtraOnesFrom240) {
  module.SetCoef(1.0);
  for (LandmarkLayout layout :
       {LandmarkLayout::Face, LandmarkLayout::FaceForehead, LandmarkLayout::FaceExtra}) {
    const LandmarkList points = Points(layout);
    const DisplacementList list = Displacement(points);
    // A follower copies the entry of its lens landmark times a factor, so it keeps the direction
    // and changes only the amount: 33 takes 0.8 of 34, and 70 takes 0.9 of 40.
    EXPECT_FLOAT_EQ(list[33].y, 0.8f * list[34].y) << "EyebrowWarpMap";
    EXPECT_FLOAT_EQ(list[70].x, 0.9f * list[40].x);
    const bool extra = points.size() >= 240;
    // AdvEyebrowWarpMap: extra 1 follows 34 by 1.2, extra 23 follows 41 by 1.0.
    if (extra) {
      EXPECT_FLOAT_EQ(list[106 + 1].y, 1.2f * list[34].y);
      EXPECT_FLOAT_EQ(list[106 + 23].y, list[41].y);
    }
    // This matters for the face with forehead, whose entries 106 to 128 would otherwise be moved
    // as if they were extra points. For the plain face the loop is empty.
    for (std::size_t i = 106; i < points.size() && !extra; ++i)
      EXPECT_EQ(list[i], Point(0.0f)) << "no extra point at " << i;
  }
}

// Edits go to the config and the material. The displacement entries stay exactly as they were
// before, so after an edit the picture and the landmarks follow different values.
TEST_F(EyeBrowTest, EditsChangeThePictureNotTheLandmarks) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  // A radius edit is doubled, 0.05 becoming 0.1, and lands in row 2 of the table. Lenses 2 and 3
  // both take their radius from that row, so both change.
  module.UpdateParaValue(quad, config, ParamEdit{40, "R", 0.05}, Args(points));
  const auto row2 =
      config.tablePointer()->rawget("EyebrowParamRadius").tablePointer()->rawget(2).tablePointer();
  EXPECT_DOUBLE_EQ(*row2->rawget(1).asNumber(), 0.1);
  const auto radius = SentArray<maths::vector2array>("EYEBROWPARARADIUS");
  EXPECT_FLOAT_EQ(radius[2].x, 0.1f);
  EXPECT_FLOAT_EQ(radius[3].x, 0.1f);
  module.UpdateParaValue(quad, config, ParamEdit{39, "Y", 0.05}, Args(points));
  // Unlike the radius, the Y value is sent as given and reaches a single lens.
  EXPECT_FLOAT_EQ(SentArray<maths::vector2array>("EYEBROWPARA")[1].y, 0.05f);
  const DisplacementList after = Displacement(points);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  const value::Values params = module.GetParams(config);
  ASSERT_EQ(params.size(), 2u);
  // The first table returned is not the one in the config, unlike the eye angle module's.
  EXPECT_NE(params[0].tablePointer(), config.tablePointer()->rawget("EyebrowParam").tablePointer());
}

TEST_F(EyeBrowTest, FullOnOrOffLogsTheStrength) {
  // Just below full counts as off: 0.99 logs 0 and sends 0.
  for (double value : {1.0, 0.99}) {
    corelib::LogCapture log;
    module.UpdateCoeff(quad, CoeffEdit{value}, Args(Points()));
    EXPECT_TRUE(log.Contains(value == 1.0 ? "Eyebrow coef set to: 1" : "Eyebrow coef set to: 0"));
    EXPECT_FLOAT_EQ(Vector1("UNIFORM_EYEBROWCOEF"), value == 1.0 ? -1.0f : 0.0f);
  }
}

}  // namespace
}  // namespace glimmora::facelift
