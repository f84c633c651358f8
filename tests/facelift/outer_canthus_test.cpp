// The outer-canthus module on the test face: the picture's points (key rows, the midpoint row, the
// vertical spread) and references, the landmark lenses that ignore them, the extra followers, and
// the editor's steps.
#include "facelift/outer_canthus.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using OuterCanthusTest = testing::ModuleProbe<OuterCanthus>;

// Nothing sets a strength or a spread here, so the draw runs with both at their starting zero and
// the points must equal plain landmarks. The upload still takes place at strength 0.
TEST_F(OuterCanthusTest, SendsTwoPointsPerRowAndTheMidpointsUnspreadAtAlphaZero) {
  const LandmarkList points = Points();
  module._DrawQuad(quad, Args(points));
  const auto sent = SentArray<maths::vector4array>("UNIFORM_OUTERCANTHUS_PTS");
  // Two rows with a left and a right entry each, then a pair for the midpoints: 0 and 1 are the
  // first row, 2 and 3 the second, and 4 opens the midpoint pair. Each checked entry packs a
  // landmark with its eye's centre, 74 on the left and 77 on the right.
  ASSERT_EQ(sent.Size(), 2 * 2 + 2);
  EXPECT_EQ(sent[0], utils::_ArrayToVec4(points[52], points[74]));
  EXPECT_EQ(sent[1], utils::_ArrayToVec4(points[61], points[77]));
  EXPECT_EQ(sent[3], utils::_ArrayToVec4(points[62], points[77]));
  EXPECT_EQ(sent[4], utils::_ArrayToVec4((points[52] + points[57]) * 0.5f, points[74]));
  const auto ref = SentArray<maths::vector2array>("UNIFORM_OUTERCANTHUS_REF");
  ASSERT_EQ(ref.Size(), 2);
  EXPECT_EQ(ref[0], (points[72] + points[73]) * 0.5f);
  EXPECT_EQ(Vector1("UNIFORM_OUTERCANTHUS_COEF"), 0.0f);
  EXPECT_EQ(Vector1("UNIFORM_OUTERCANTHUS_FALLOFF"), 1.0f);
  EXPECT_EQ(SentArray<maths::vector2array>("OUTERCANTHUS_PARAM").Size(), 6);
}

TEST_F(OuterCanthusTest, TheSpreadAndTheMidpointRowChangeThePictureOnly) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  // Taken before the edits, so that the loop at the end can show that neither edit reaches the
  // landmarks.
  const DisplacementList before = Displacement(points);
  module.UpdateParaValue(quad, config, ParamEdit{44, "DistAlpha", 0.5}, Args(points));
  module.UpdateParaValue(quad, config, ParamEdit{43, "X", 0.4}, Args(points, 0.5f));
  module._DrawQuad(quad, Args(points, 0.5f));
  const auto sent = SentArray<maths::vector4array>("UNIFORM_OUTERCANTHUS_PTS");
  // With DistAlpha 0.5 the y becomes p + 0.5 * (p - c), that is 1.5p - 0.5c: a landmark at 0.4
  // with its centre at 0.3 is sent as 0.45. The x is left alone, as the next check shows.
  EXPECT_FLOAT_EQ(sent[2].y, 1.5f * points[57].y - 0.5f * points[74].y) << "spread from the eye's centre";
  EXPECT_FLOAT_EQ(sent[2].x, points[57].x);
  EXPECT_FLOAT_EQ(SentArray<maths::vector2array>("OUTERCANTHUS_PARAM")[5].x, 0.4f);
  // Strength 1.0 times the face's rate 0.5. The rate does not scale the falloff.
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_OUTERCANTHUS_COEF"), 0.5f);
  EXPECT_EQ(Vector1("UNIFORM_OUTERCANTHUS_FALLOFF"), 1.0f) << "stays";
  const DisplacementList after = Displacement(points);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(OuterCanthusTest, PullsTheCornersOutwardAndItsFollowersFrom240) {
  module.SetCoef(1.0);
  ASSERT_EQ(module.lens.size(), 4u);
  EXPECT_FLOAT_EQ(module.lens[0].paramX, -0.25f);
  for (LandmarkLayout layout : {LandmarkLayout::FaceForehead, LandmarkLayout::FaceExtra}) {
    const LandmarkList points = Points(layout);
    const DisplacementList list = Displacement(points);
    // A landmark's new position is the landmark minus its entry, so a positive x here means a move
    // to the left.
    EXPECT_GT(list[52].x, 0.0f) << "the left corner moves left (minus its entry)";
    EXPECT_LT(list[61].x, 0.0f);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < list.size(); ++i) moved += list[i] != Point(0.0f);
    // The four lens points move in either layout. A list of 240 points or more also holds the
    // extra points, and four followers among them bring the count to 8.
    EXPECT_EQ(moved, points.size() >= 240 ? 8u : 4u);
  }
}

TEST_F(OuterCanthusTest, GivesItsParameters) {
  corelib::LogCapture log;
  const value::Values params = module.GetParams(config);
  EXPECT_TRUE(log.Contains("outercanthusParam size: 3"));
  ASSERT_EQ(params.size(), 3u);
  // Compares table identity, not content: the value handed out is a different table object from
  // the configuration's own.
  EXPECT_NE(params[0].tablePointer(), config.tablePointer()->rawget("OutercanthusParam").tablePointer());
  // An edit of 0.5 leaves the strength at 0, not at a half.
  module.UpdateCoeff(quad, CoeffEdit{0.5}, Args(Points()));
  EXPECT_EQ(module.coef, 0.0);
}

}  // namespace
}  // namespace glimmora::facelift
