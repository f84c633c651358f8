// The chin-scale module on the test face: its lenses from the tables, gap filling along the lower
// contour, what it sends and logs, its box, and the editor's edits of the material's values.
#include "facelift/chin_scale.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

using ChinScaleTest = testing::ModuleProbe<ChinScale>;

// Compares with exact zero on purpose: entries the module leaves alone are exactly (0, 0), so a
// tolerance would hide small moves.
bool Moved(const Point& p) {
  return p.x != 0.0f || p.y != 0.0f;
}

TEST_F(ChinScaleTest, SetUpLogsTheArraysAndSendsZeroStrength) {
  corelib::LogCapture log;
  SetUpModule();
  EXPECT_TRUE(log.Contains("part 1 iteration time: 4"));
  EXPECT_TRUE(log.Contains("chinParaArray size: 1 2"));
  EXPECT_TRUE(log.Contains("chinParaArray size: 4 8"));
  // The last row's two numbers, as the parameter file holds them.
  EXPECT_TRUE(log.Contains("ChinParam thin:  9 0 -0.036"));
  EXPECT_EQ(Vector1("UNIFORM_CHINCOEF"), 0.0f);
  EXPECT_EQ(SentArray<maths::vector2array>("CHINPARA").Size(), 9);
  EXPECT_EQ(SentArray<maths::vector4array>("CHINPOINTS").Size(), 0);
  // Four left and right pairs plus the single chin point make 2 * 4 + 1 = 9 lenses, the chin point
  // last.
  ASSERT_EQ(module.lens.size(), 9u);
  EXPECT_EQ(module.lens[8].GetSrcIdx(), 16u);
  // -0.018 times 2 is -0.036, the number logged for row 9 above.
  EXPECT_FLOAT_EQ(module.lens[8].paramY, -0.018f * 2.0f);
}

TEST_F(ChinScaleTest, OnlyTheContourMovesAndTheChinGrowsLonger) {
  module.SetCoef(1.0);
  for (LandmarkLayout layout : {LandmarkLayout::Face, LandmarkLayout::FaceExtraForehead}) {
    const LandmarkList points = Points(layout);
    const DisplacementList list = Displacement(points);
    // Ids 0 to 32 are the face contour; everything from 33 on must stay still in both layouts.
    for (std::size_t i = 33; i < list.size(); ++i) ASSERT_FALSE(Moved(list[i])) << i;
    // The lenses sit only on 7, 10, 12, 14, 16, 18, 20, 22 and 25. The ids between them move
    // because the gaps are filled from their neighbours.
    for (std::size_t i = 7; i <= 25; ++i) EXPECT_TRUE(Moved(list[i])) << "contour " << i;
    for (std::size_t i : {0u, 5u, 6u, 26u, 32u}) EXPECT_FALSE(Moved(list[i])) << "contour " << i;
    EXPECT_GT(list[16].y, 0.0f) << "the chin point goes down: the landmark moves by minus its entry";
  }
}

TEST_F(ChinScaleTest, AZeroLensMoveIsAGapExceptAtTheFirstAnchor) {
  module.SetCoef(1.0);
  LandmarkList points = Points();
  // The direction point on a lens's own point: that lens gives exactly (0, 0).
  LandmarkList onTen = points;
  // Point 46 is the direction point of the lenses. Laid on point 10, it leaves that lens no
  // direction to move in.
  onTen[46] = onTen[10];
  EXPECT_TRUE(Moved(Displacement(onTen)[10])) << "filled between its neighbours";
  LandmarkList onSeven = points;
  onSeven[46] = onSeven[7];
  const DisplacementList list = Displacement(onSeven);
  EXPECT_FALSE(Moved(list[7])) << "the first anchor keeps its zero move";
  EXPECT_TRUE(Moved(list[8]));
  // Point 8 lies between the still anchor 7 and the moving 10, so its filled move must be smaller
  // than that of 10.
  EXPECT_LT(std::abs(list[8].y), std::abs(list[10].y));
}

TEST_F(ChinScaleTest, TheBoxGrowsWhateverTheStrength) {
  const LandmarkList points = Points();
  for (double coef : {0.0, 1.0}) {
    module.SetCoef(coef);
    // The box starts as the chin point alone, so any growth comes from the module.
    Bbox box{points[16].x, points[16].x, points[16].y, points[16].y};
    module._Bbox(config, points, box);
    // The top edge rises by 0.45 of the distance from the chin point to point 46, also at strength
    // 0.
    EXPECT_FLOAT_EQ(box.min_y, points[16].y - 0.45f * utils::GetDistance(points[16], points[46])) << coef;
    EXPECT_LT(box.min_x, points[7].x);
  }
}

TEST_F(ChinScaleTest, TheDrawSendsNinePointPairsAlsoAtStrengthZero) {
  const LandmarkList points = Points();
  module._DrawQuad(quad, Args(points));
  EXPECT_EQ(Vector1("UNIFORM_CHINCOEF"), 0.0f);
  const auto sent = SentArray<maths::vector4array>("CHINPOINTS");
  ASSERT_EQ(sent.Size(), 9);
  // Each pair is sent left point first, then right; the single chin point closes the list at index
  // 8.
  EXPECT_EQ(sent[0], utils::_ArrayToVec4(points[7], points[46]));
  EXPECT_EQ(sent[1], utils::_ArrayToVec4(points[25], points[46]));
  EXPECT_EQ(sent[8], utils::_ArrayToVec4(points[16], points[46]));
  EXPECT_TRUE(Displacement(points).entries().size() == points.size());
}

TEST_F(ChinScaleTest, EditorEditsChangeTheMaterialsValuesNotTheLandmarks) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  struct Case {
    const char* attribute;
    double value, stored;
    const char* key;
    std::int64_t element;
  };
  // Values are the edit and what is stored: a radius of 0.05 is kept as 0.1, while 0.2 passes
  // unchanged.
  for (const Case& c : {Case{"R", 0.05, 0.1, "ChinParamRadius", 1}, Case{"R", 0.2, 0.2, "ChinParamRadius", 1},
                        Case{"X", 0.01, 0.01, "ChinParam", 1}, Case{"Y", -0.02, -0.02, "ChinParam", 2}}) {
    SCOPED_TRACE(c.attribute);
    corelib::LogCapture log;
    // Key 20 is the second chin row, because the chin keys start at 19; hence the rawget(2) below.
    module.UpdateParaValue(quad, config, ParamEdit{20, c.attribute, c.value}, Args(points));
    const auto row = config.tablePointer()->rawget(c.key).tablePointer()->rawget(2).tablePointer();
    EXPECT_DOUBLE_EQ(*row->rawget(c.element).asNumber(), c.stored);
    EXPECT_TRUE(log.Contains("part 1 iteration time: 4")) << "SetParams ran again";
  }
  const auto para = SentArray<maths::vector2array>("CHINPARA");
  // Row 2 fills entries 2 and 3, one for each side of the face.
  EXPECT_FLOAT_EQ(para[2].x, 0.01f);
  EXPECT_FLOAT_EQ(para[3].y, -0.02f);
  EXPECT_FLOAT_EQ(SentArray<maths::vector2array>("CHINPARARADIUS")[2].x, 0.2f);
  // The landmark moves must be equal bit for bit to those before the edits.
  const DisplacementList after = Displacement(points);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(ChinScaleTest, LogsTheStrengthAndTheListSize) {
  corelib::LogCapture log;
  module.UpdateCoeff(quad, CoeffEdit{1.0}, Args(Points(), 0.5f));
  EXPECT_TRUE(log.Contains("CHIN SCALE coef set to: 1"));
  // The log gives the edit's strength, 1, while the uniform holds 0.5, the figure passed in Args.
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_CHINCOEF"), 0.5f);
  const value::Values params = module.GetParams(config);
  EXPECT_TRUE(log.Contains("ChinParam size: 5"));
  ASSERT_EQ(params.size(), 2u);
  // The returned table is not the material's own, so the caller gets a separate one.
  EXPECT_NE(params[0].tablePointer(), config.tablePointer()->rawget("ChinParam").tablePointer());
}

}  // namespace
}  // namespace glimmora::facelift
