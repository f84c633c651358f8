// The philtrum module on the test face: its lenses from the parameter file, the middle point's mean
// move, the rows a zero push leaves, the extra followers, and the editor's steps.
#include "facelift/philtrum_scale.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using PhiltrumScaleTest = testing::ModuleProbe<PhiltrumScale>;

// Landmark 87 has no lens of its own. It gets the average of what its row neighbours 86 and 88
// received, so it can be filled in only after their entries are known.
TEST_F(PhiltrumScaleTest, TheMiddlePointTakesTheMeanOfRowTwosMoves) {
  module.SetCoef(1.0);
  const LandmarkList points = Points(LandmarkLayout::FaceForehead);
  const DisplacementList list = Displacement(points);
  EXPECT_EQ(list[87], (list[86] + list[88]) * 0.5f);
  std::size_t moved = 0;
  for (std::size_t i = 0; i < list.size(); ++i) moved += list[i] != Point(0.0f);
  // The lenses act on 85, 86, 88 and 89; 87 is the fifth. The list has forehead points too, and
  // the count shows that they stay.
  EXPECT_EQ(moved, 5u) << "four lens points and the middle";
  // The sign is flipped because a landmark moves by minus its entry.
  EXPECT_GT(-list[87].y, 0.0f) << "the upper lip rises towards the nose";
  ASSERT_EQ(module.lens.size(), 4u);
  EXPECT_EQ(module.lens[0].paramX, 0.0f);
}

TEST_F(PhiltrumScaleTest, ExtraFollowersMoveInListsWithExtraPoints) {
  module.SetCoef(1.0);
  const LandmarkList points = Points(LandmarkLayout::FaceExtraForehead);
  const DisplacementList list = Displacement(points);
  // Extra points start at index 106, so extra 78 is entry 184 and takes the whole move of 87,
  // while extra 74 is entry 180 and takes 0.8 of the move of 85.
  EXPECT_EQ(list[106 + 78], list[87]) << "extra 78 follows the middle point fully";
  EXPECT_FLOAT_EQ(list[106 + 74].y, 0.8f * list[85].y);
  // In this layout the extra points end at 239 and the forehead points follow from 240.
  for (std::size_t i = 240; i < list.size(); ++i) EXPECT_EQ(list[i], Point(0.0f)) << "forehead " << i;
}

TEST_F(PhiltrumScaleTest, ARowWithoutPushLeavesItsLandmarks) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  // Edit 29 belongs to the row of 85 and 89. With its push at zero both stay exactly in place,
  // while 86 in the other row still moves at full strength.
  module.UpdateParaValue(quad, config, ParamEdit{29, "Y", 0.0}, Args(points));
  const DisplacementList list = Displacement(points);
  EXPECT_EQ(list[85], Point(0.0f));
  EXPECT_EQ(list[89], Point(0.0f));
  EXPECT_NE(list[86], Point(0.0f));
  EXPECT_EQ(SentArray<maths::vector2array>("PHILTRUMPARAMS")[0].x, 0.0f);
}

TEST_F(PhiltrumScaleTest, XChangesNothingButRebuildsAndResends) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  const int slot = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("PHILTRUMPARAMS");
  // The slot is overwritten with an empty array and the lenses are cleared, so that the counts of
  // 4 after the edit can come only from the edit itself and not from the earlier setup.
  quad.SetParameter(slot, value::Value(maths::vector2array{}));
  module.lens.clear();
  module.UpdateParaValue(quad, config, ParamEdit{30, "X", 0.5}, Args(points));
  EXPECT_EQ(module.lens.size(), 4u) << "rebuilt";
  EXPECT_EQ(SentArray<maths::vector2array>("PHILTRUMPARAMS").Size(), 4) << "sent again";
  const DisplacementList after = Displacement(points);
  // Compared exactly, since a rebuild from unchanged numbers must give the same floats.
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(PhiltrumScaleTest, SendsItsPointsAtStrengthZeroAndLogsTheStrength) {
  const LandmarkList points = Points();
  module._DrawQuad(quad, Args(points));
  EXPECT_EQ(Vector1("UNIFORM_PHILTRUMCOEF"), 0.0f);
  const auto sent = SentArray<maths::vector4array>("PHILTRUMPOINTS");
  ASSERT_EQ(sent.Size(), 4);
  // The last entry packs two landmarks into one vector: 88 and its partner 49.
  EXPECT_EQ(sent[3], utils::_ArrayToVec4(points[88], points[49]));
  corelib::LogCapture log;
  module.UpdateCoeff(quad, CoeffEdit{3.0}, Args(points));
  // An edit of 3.0 is logged as 0, so a value above 1 is not clamped to 1.
  EXPECT_TRUE(log.Contains("Philtrum Scale coef set to: 0"));
  EXPECT_EQ(module.GetParams(config).size(), 1u);
}

}  // namespace
}  // namespace glimmora::facelift
