// The hairline module on the test face: it acts only on lists with forehead points (129 and 263),
// where only the forehead moves and the points between its lenses follow; what it sends to the
// material, its box, its index range and the editor's edits of the material's values.
#include "facelift/hair_line.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using HairLineTest = testing::ModuleProbe<HairLine>;

// The test is exact, with no tolerance: even a tiny offset counts as movement, so a point that
// should stay must hold exactly zero in both coordinates.
bool Moved(const Point& p) {
  return p.x != 0.0f || p.y != 0.0f;
}

// The lens order fixed here is the order of the entries in the sent arrays too, so the later tests
// rely on it: row r fills entries 2(r - 1) and 2(r - 1) + 1, and row 5 fills entry 8 alone.
TEST_F(HairLineTest, BuildsNineLensesFromTheTables) {
  ASSERT_EQ(module.lens.size(), 9u);
  // Rows 1 to 4 give their first then their second point, row 5 its centre point once.
  const std::size_t sources[] = {109, 125, 111, 123, 113, 121, 115, 119, 117};
  // The sources are counted with the forehead starting at 106: 109 is forehead point 3 and 125 is
  // point 19, a pair on either side of point 11 (117). All nine lenses share landmark 49 as their
  // destination.
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(module.lens[i].GetSrcIdx(), sources[i]) << i;
    EXPECT_EQ(module.lens[i].GetDstIdx(), 49u) << i;
  }
  // paramX = ForeheadParamScript x ForeheadScaleScript.
  EXPECT_FLOAT_EQ(module.lens[8].paramX, 0.025f * 2.0f);
  EXPECT_FLOAT_EQ(module.lens[0].radiusfactor, 0.3f);
  EXPECT_EQ(SentArray<maths::vector2array>("HAIRLINEPARA").Size(), 9);
  EXPECT_EQ(SentArray<maths::vector2array>("HAIRLINEPARARADIUS").Size(), 9);
  // The points depend on a landmark list, which set-up does not have; the first draw fills them.
  EXPECT_EQ(SentArray<maths::vector4array>("HAIRLINEPOINTS").Size(), 0) << "empty at set-up";
  EXPECT_EQ(Vector1("UNIFORM_HAIRLINECOEF"), 0.0f);
}

// The strength is 1 here, so the zeroes come from the list's layout and not from the coefficient.
TEST_F(HairLineTest, AListWithoutForeheadPointsSendsZeroesAndMovesNothing) {
  module.SetCoef(1.0);
  for (LandmarkLayout layout : {LandmarkLayout::Face, LandmarkLayout::FaceExtra}) {
    SCOPED_TRACE(static_cast<int>(layout));
    const LandmarkList points = Points(layout);
    module._DrawQuad(quad, Args(points));
    EXPECT_EQ(Vector1("UNIFORM_HAIRLINECOEF"), 0.0f);
    const auto sent = SentArray<maths::vector4array>("HAIRLINEPOINTS");
    ASSERT_EQ(sent.Size(), 9);
    // Nine zero vectors are expected, not an empty array, so the array keeps the length of the two
    // parameter arrays.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sent[static_cast<std::size_t>(i)], maths::vector4(0.0f)) << i;
    // The fields run min x, max x, min y, max y; a box that already has an extent shows that the
    // module leaves it alone.
    Bbox box{0.1f, 0.2f, 0.1f, 0.2f};
    module._Bbox(config, points, box);
    EXPECT_EQ(box.min_x, 0.1f);
    EXPECT_EQ(box.max_y, 0.2f);
    const DisplacementList list = Displacement(points);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_FALSE(Moved(list[i])) << i;
    EXPECT_TRUE(module._getIndexRange(points.size()).empty());
  }
}

// Lenses sit on the odd forehead points 3, 5 and so on to 19. The even points 4 to 18 have none
// and get their movement from filling, which is why the whole run from 3 to 19 must move.
TEST_F(HairLineTest, OnlyTheForeheadMovesAndTheGapsBetweenLensesFill) {
  module.SetCoef(1.0);
  struct Case {
    LandmarkLayout layout;
    std::size_t first;  // the index of forehead point 0
  };
  for (const Case& c :
       {Case{LandmarkLayout::FaceForehead, 106}, Case{LandmarkLayout::FaceExtraForehead, 240}}) {
    SCOPED_TRACE(c.first);
    const LandmarkList points = Points(c.layout);
    const DisplacementList list = Displacement(points);
    // Everything before the forehead must stay at zero, including landmark 49, which the lenses
    // only aim at.
    for (std::size_t i = 0; i < c.first; ++i) ASSERT_FALSE(Moved(list[i])) << i;
    // Forehead points 3 to 19 carry a lens or lie between two; the others stay.
    for (std::size_t f = 0; f < kForeheadCount; ++f)
      EXPECT_EQ(Moved(list[c.first + f]), f >= 3 && f <= 19) << "forehead point " << f;
    // The hairline comes down towards the nose (y up).
    EXPECT_GT(list[c.first + 11].y, 0.0f);
    // A filled point lies between its neighbours.
    const float mid = list[c.first + 10].y;
    // The small margin admits rounding and a filled value equal to one of its neighbours.
    EXPECT_GT(mid, std::min(list[c.first + 9].y, list[c.first + 11].y) - 1e-6f);
    EXPECT_LT(mid, std::max(list[c.first + 9].y, list[c.first + 11].y) + 1e-6f);
  }
}

// The second argument of Args scales the strength: 0.5 x 0.8 sends 0.4. At strength 0 the
// coefficient is 0, yet the points must still be those of the current list.
TEST_F(HairLineTest, TheDrawSendsThePointsAlsoAtStrengthZero) {
  const LandmarkList points = Points(LandmarkLayout::FaceExtraForehead);
  for (double coef : {0.0, 0.5}) {
    module.SetCoef(coef);
    module._DrawQuad(quad, Args(points, 0.8f));
    EXPECT_FLOAT_EQ(Vector1("UNIFORM_HAIRLINECOEF"), static_cast<float>(coef) * 0.8f);
    const auto sent = SentArray<maths::vector4array>("HAIRLINEPOINTS");
    ASSERT_EQ(sent.Size(), 9);
    // The lens's source index 109 is shifted to the longer layout: 109 - 106 + 240 = 243, which is
    // forehead point 3. Each entry pairs such a point with landmark 49.
    EXPECT_EQ(sent[0], utils::_ArrayToVec4(points[240 + 3], points[49]));
    EXPECT_EQ(sent[8], utils::_ArrayToVec4(points[240 + 11], points[49]));
  }
}

TEST_F(HairLineTest, TheBoxTakesInEveryRowsReach) {
  const LandmarkList points = Points(LandmarkLayout::FaceForehead);
  // The box starts inverted, with its minimum above its maximum, so whatever the module adds sets
  // the edges and nothing is hidden by the starting values.
  Bbox box{1.0f, -1.0f, 1.0f, -1.0f};
  module._Bbox(config, points, box);
  const Point top = points[106 + 11];
  const float reach = 0.3f * utils::GetDistance(top, points[49]);
  EXPECT_GE(box.max_y, top.y + reach) << "the centre point's reach is in";
  EXPECT_LT(box.min_x, points[106 + 19].x);
}

// The argument is the list's point count, and the range starts at the forehead's first index plus
// 2: 240 + 2 = 242 for 263 points, 106 + 2 = 108 for 129. It reaches one point past the moving run
// 3 to 19 on each side.
TEST_F(HairLineTest, GivesTheIndicesOfForeheadPoints2To20) {
  struct Case {
    std::size_t num, first;
  };
  for (const Case& c : {Case{263, 242}, Case{129, 108}}) {
    const std::vector<std::size_t> ids = module._getIndexRange(c.num);
    ASSERT_EQ(ids.size(), 19u) << c.num;
    EXPECT_EQ(ids.front(), c.first);
    EXPECT_EQ(ids.back(), c.first + 18);
  }
}

TEST_F(HairLineTest, EditorEditsChangeTheMaterialsValuesOnly) {
  const LandmarkList points = Points(LandmarkLayout::FaceForehead);
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  const auto para = SentArray<maths::vector2array>("HAIRLINEPARA");
  const auto radius = SentArray<maths::vector2array>("HAIRLINEPARARADIUS");
  struct Case {
    int key;
    const char* attribute;
    double value;
    const char* slot;
    std::vector<std::size_t> changed;  // entries from 0
  };
  // Keys 24 to 28 stand for rows 1 to 5. Key 26 is row 3, so its edit reaches both points of that
  // row, entries 4 and 5; key 28 is row 5, which has only entry 8.
  const Case cases[] = {{26, "R", 0.05, "HAIRLINEPARARADIUS", {4, 5}},
                        {28, "X", 0.01, "HAIRLINEPARA", {8}},
                        {24, "Y", 0.07, "HAIRLINEPARA", {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + " of key " + std::to_string(c.key));
    const auto earlier = SentArray<maths::vector2array>(c.slot);
    module.UpdateParaValue(quad, config, ParamEdit{c.key, c.attribute, c.value}, Args(points));
    const auto now = SentArray<maths::vector2array>(c.slot);
    ASSERT_EQ(now.Size(), 9);
    // Unlisted entries are compared as well, so an edit that spills into another row fails.
    for (std::size_t i = 0; i < 9; ++i) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
      EXPECT_EQ(now[i] != earlier[i], changed) << "entry " << i;
    }
  }
  // The edit is also written back to the configuration table, whose rows count from 1: key 26
  // lands in row 3.
  const value::Table* file = config.tablePointer();
  const auto row3 = file->rawget("ForeHeadRadius").tablePointer()->rawget(3).tablePointer();
  EXPECT_DOUBLE_EQ(*row3->rawget(1).asNumber(), 0.05) << "no lower bound";
  // An unknown attribute sets nothing.
  module.UpdateParaValue(quad, config, ParamEdit{25, "Z", 9.0}, Args(points));
  // The lenses keep the values they were built with at set-up, so the landmark movement stays the
  // same although the table and the material have changed.
  const DisplacementList after = Displacement(points);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "the landmarks keep " << i;
  EXPECT_NE(para, SentArray<maths::vector2array>("HAIRLINEPARA"));
  EXPECT_NE(radius, SentArray<maths::vector2array>("HAIRLINEPARARADIUS"));
}

// Different table pointers show that a caller gets its own copy of the first list. The second has
// one entry per row, five, not one per lens.
TEST_F(HairLineTest, GivesDeepCopiesOfItsTwoLists) {
  const value::Values params = module.GetParams(config);
  ASSERT_EQ(params.size(), 2u);
  const value::Table* file = config.tablePointer();
  EXPECT_NE(params[0].tablePointer(), file->rawget("ForeHeadParam").tablePointer());
  EXPECT_EQ(params[1].tablePointer()->length(), 5);
}

}  // namespace
}  // namespace glimmora::facelift
