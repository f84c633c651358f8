// The inner-canthus module on the test face: the picture's blended point and the landmark lens, the
// entry every row takes, the extra followers, and the editor's steps.
#include "facelift/inner_canthus.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using InnerCanthusTest = testing::ModuleProbe<InnerCanthus>;

// Alpha weights the second landmark: 0.25 gives three quarters of point 78 and one quarter of
// point 79. Only the point sent to the material follows it; the lens keeps source 78.
TEST_F(InnerCanthusTest, ThePicturePointBlendsTheRowsTwoLandmarksTheLensStartsAtTheFirst) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  struct Case {
    double alpha;
    Point expected;
  } cases[] = {{0.0, points[78]}, {1.0, points[79]}, {0.25, points[78] * 0.75f + points[79] * 0.25f}};
  for (const Case& c : cases) {
    // Each edit is followed by a draw, and the sent point is read only after that draw.
    module.UpdateParaValue(quad, config, ParamEdit{38, "DistAlpha", c.alpha}, Args(points));
    module._DrawQuad(quad, Args(points));
    const auto sent = SentArray<maths::vector4array>("UNIFORM_INNERCANTHUS_PTS");
    ASSERT_EQ(sent.Size(), 1);
    EXPECT_EQ(sent[0], utils::_ArrayToVec4(c.expected, points[74])) << c.alpha;
    ASSERT_EQ(module.lens.size(), 1u);
    EXPECT_EQ(module.lens[0].GetSrcIdx(), 78u);
    const DisplacementList list = Displacement(points);
    EXPECT_EQ(list[78], before[78]) << "the landmarks do not depend on alpha";
  }
}

TEST_F(InnerCanthusTest, MovesItsKeyLandmarkAndFromTwoHundredFortyItsExtraFollowers) {
  module.SetCoef(1.0);
  EXPECT_FLOAT_EQ(module.lens[0].paramX, -0.15f) << "x negated";
  // The two layouts fall on either side of the 240-point threshold: 129 points move landmark 78
  // alone, 263 points move it and three followers.
  for (LandmarkLayout layout : {LandmarkLayout::FaceForehead, LandmarkLayout::FaceExtraForehead}) {
    const LandmarkList points = Points(layout);
    const DisplacementList list = Displacement(points);
    EXPECT_NE(list[78], Point(0.0f));
    std::size_t moved = 0;
    for (std::size_t i = 0; i < list.size(); ++i) moved += list[i] != Point(0.0f);
    const bool extra = points.size() >= 240;
    EXPECT_EQ(moved, extra ? 4u : 1u);
    if (extra) {
      // The follower at index 156 takes half of the key landmark's x movement.
      EXPECT_FLOAT_EQ(list[106 + 50].x, 0.5f * list[78].x);
    }
  }
}

// Key 37 edits the first entry and key 38 the second. The list needs two entries here, so that an
// edit of the second has a real target and still must not reach the lens or the material.
TEST_F(InnerCanthusTest, EditsOfLaterEntriesChangeNothing) {
  const LandmarkList points = Points();
  config.asTable()->rawset("InnercanthusParam",
                           value::Value(value::Table::List(
                               {value::Value(value::Table::List({value::Num(0.15), value::Num(0.0)})),
                                value::Value(value::Table::List({value::Num(0.3), value::Num(0.1)}))})));
  // Set-up runs again so that the module takes in the replaced list; the strength is set after it.
  SetUpModule();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  const auto sent = SentArray<maths::vector2array>("INNERCANTHUS_PARAM");
  module.UpdateParaValue(quad, config, ParamEdit{38, "X", 0.9}, Args(points));
  EXPECT_EQ(SentArray<maths::vector2array>("INNERCANTHUS_PARAM"), sent);
  EXPECT_EQ(Displacement(points)[78], before[78]);
  module.UpdateParaValue(quad, config, ParamEdit{37, "X", 0.05}, Args(points));
  // The material receives x with its sign as edited, 0.05, whereas the lens holds x negated.
  EXPECT_FLOAT_EQ(SentArray<maths::vector2array>("INNERCANTHUS_PARAM")[0].x, 0.05f);
  EXPECT_NE(Displacement(points)[78], before[78]) << "entry 1 rebuilds the lens";
}

TEST_F(InnerCanthusTest, SendsZeroStrengthAndThePointAtStrengthZeroAndGivesItsParameters) {
  const LandmarkList points = Points();
  module._DrawQuad(quad, Args(points));
  EXPECT_EQ(Vector1("UNIFORM_INNERCANTHUS_COEF"), 0.0f);
  EXPECT_EQ(SentArray<maths::vector4array>("UNIFORM_INNERCANTHUS_PTS").Size(), 1);
  // The capture must exist before GetParams is called, because the line it looks for is logged
  // during that call.
  corelib::LogCapture log;
  const value::Values params = module.GetParams(config);
  EXPECT_TRUE(log.Contains("innercanthusParam size: 1"));
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[2].asNumber(), 0.0);
  // The new strength reaches the material without a further draw, already scaled by the second
  // argument of Args: 1.0 x 0.5 = 0.5.
  module.UpdateCoeff(quad, CoeffEdit{1.0}, Args(points, 0.5f));
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_INNERCANTHUS_COEF"), 0.5f);
}

}  // namespace
}  // namespace glimmora::facelift
