// The face-slimming module on the test face: the 30 material lens entries and their order, the
// strength pair, the landmark step (contour lenses, the filled gaps, the followers of every layout),
// the box, the editor's steps and a configuration without the module's keys.
#include "facelift/face_shin.h"

#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "facelift/defined_dovra.h"
#include "facelift/face_direction.h"
#include "facelift/newfacelift_params.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

value::Value Pairs(std::initializer_list<std::pair<double, double>> pairs) {
  auto list = value::Table::Make();
  for (const auto& [x, y] : pairs)
    list->push(value::Value(value::Table::List({value::Num(x), value::Num(y)})));
  return value::Value(list);
}

// Row i of FaceParam is (0.01 i, 0.02 i), of FaceParamRadius (0.1 + 0.01 i, 0.5).
value::Value FaceConfig() {
  auto config = value::Table::Make();
  auto param = value::Table::Make();
  auto radius = value::Table::Make();
  // The loop counts from 0 but Pair counts rows from 1: row 1 is i = 0 with (0, 0) and radius 0.1,
  // row 14 is i = 13 with (0.13, 0.26) and radius 0.23.
  for (int i = 0; i < 14; ++i) {
    param->push(value::Value(value::Table::List({value::Num(0.01 * i), value::Num(0.02 * i)})));
    radius->push(value::Value(value::Table::List({value::Num(0.1 + 0.01 * i), value::Num(0.5)})));
  }
  config->rawset("FaceParam", value::Value(param));
  config->rawset("FaceParamRadius", value::Value(radius));
  config->rawset("AdditionFaceParam", Pairs({{0.3, 0.4}, {0.5, 0.6}}));
  config->rawset("AdditionRadius", Pairs({{0.2, 0.0}, {0.25, 0.0}}));
  return value::Value(config);
}

// Rows count from 1, and the key and the row must exist and hold numbers. The casts bring the
// configuration's doubles to the material's float precision, so plain equality works.
maths::vector2 Pair(const value::Value& config, std::string_view key, std::int64_t row) {
  const value::Table* entry = config.tablePointer()->rawget(key).tablePointer()->rawget(row).tablePointer();
  return {static_cast<float>(*entry->rawget(1).asNumber()), static_cast<float>(*entry->rawget(2).asNumber())};
}

class FaceShinTest : public ::testing::Test {
 protected:
  // The tables go in before SetParams, and _InitQuad comes last because it takes the record that
  // SetParams was given; afterwards the quad holds the parameters that Sent reads.
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
    shin._InitParams(defined_dovra());
    shin.SetParams(config, record);
    shin._InitQuad(quad, record);
  }
  // The pair holds the two fades. The single rate repeats the first of them, so a test that needs
  // the two to differ builds its own FaceArgs.
  FaceArgs Args(const LandmarkList& points, std::array<float, 2> pair = {1.0f, 1.0f}) const {
    return FaceArgs{points, face.aspect_ratio(), config, Rates{pair[0], pair}};
  }
  value::Value Sent(std::string_view slot) {
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    return quad.render->GetParameter(id);
  }
  maths::vector2 Coef() {
    // A value that is absent or of another type turns into -9 in both parts, a strength that no
    // test expects, so it cannot pass for the (0, 0) of a module that is off.
    const value::Value v = Sent("UNIFORM_FACECOEF");
    return v.as<maths::vector2>() ? *v.as<maths::vector2>() : maths::vector2(-9.0f);
  }
  // An absent value or one of another type gives an empty array; a size assertion before indexing
  // keeps such a case from reading past the end.
  template <class Array>
  Array SentArray(std::string_view slot) {
    const value::Value v = Sent(slot);
    return v.as<Array>() ? *v.as<Array>() : Array{};
  }
  DisplacementList Displacement(const LandmarkList& points, std::array<float, 2> pair = {1.0f, 1.0f}) {
    DisplacementList list(points.size());
    shin._getWarpedKeyPointsDisplacement(Args(points, pair), list);
    return list;
  }
  // The displacement of one of the tables' landmark lenses alone at strength c.
  Point LensAlone(std::size_t source, std::size_t direction, PushPair push, float scale, float radius,
                  float c) {
    // The scale multiplies both parts of the push, while the radius goes in as it is. The warp is
    // then taken at the lens's own source, which is the value the landmark step is expected to
    // store there.
    Len one(source, direction, push.x * scale, push.y * scale, radius);
    const float aspect = face.aspect_ratio();
    one.InitParams(keypoints[source], keypoints[direction], FaceDirection(keypoints, aspect), c, aspect);
    return one.TransformWarp(keypoints[source], aspect).displacement;
  }

  runtime::Runtime& rt = runtime::Current();
  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config = FaceConfig();
  ShaderParams record;
  FaceShin shin{rt};
  render::QuadNode quad;
};

// Checks the state SetUp alone leaves, before a draw. The 14 rows and 2 added rows become 30
// entries: 12 pair rows give 24, the two single rows 2 and the two added pairs 4.
TEST_F(FaceShinTest, SetUpSendsThirtyParameterPairsInEntryOrderAndNoStrength) {
  const auto para = SentArray<maths::vector2array>("FACEPARA");
  const auto radius = SentArray<maths::vector2array>("FACEPARARADIUS");
  ASSERT_EQ(para.Size(), 30);
  ASSERT_EQ(radius.Size(), 30);
  // Entries 2i and 2i+1 for the 12 pair rows, 24 and 25 for the single rows, then the added pairs.
  struct Case {
    // Entries count from 0 and rows from 1, so pair row r fills entries 2(r - 1) and 2(r - 1) + 1:
    // row 12 gives 22 and 23.
    int entry;
    std::int64_t row;
    const char* key;
  };
  for (const Case& c : {Case{0, 1, "FaceParam"}, Case{1, 1, "FaceParam"}, Case{22, 12, "FaceParam"},
                        Case{23, 12, "FaceParam"}, Case{24, 13, "FaceParam"}, Case{25, 14, "FaceParam"},
                        Case{26, 1, "AdditionFaceParam"}, Case{27, 1, "AdditionFaceParam"},
                        Case{28, 2, "AdditionFaceParam"}, Case{29, 2, "AdditionFaceParam"}}) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(para[c.entry], Pair(config, c.key, c.row));
    // The two radius lists run parallel to the two parameter lists. The std::string makes this a
    // comparison of text; two const char pointers would be compared by address.
    const std::string radiusKey = std::string(c.key) == "FaceParam" ? "FaceParamRadius" : "AdditionRadius";
    EXPECT_EQ(radius[c.entry], Pair(config, radiusKey, c.row));
  }
  EXPECT_EQ(Coef(), maths::vector2(0.0f));
  EXPECT_EQ(SentArray<maths::vector4array>("UNIFORM_PTS").Size(), 0);
  EXPECT_EQ(record.Get("facepointMask").as<maths::vector2array>()->Size(), 0);
  EXPECT_EQ(shin.fastlens().size(), 19u);
}

TEST_F(FaceShinTest, TheDrawSendsKeyAndDirectionPointsMasksAndTheStrengthPair) {
  // Strength times fade gives the pair: 0.8 * 0.5 = 0.4 and 0.8 * 1.0 = 0.8.
  shin.SetCoef(0.8);
  shin._DrawQuad(quad, Args(keypoints, {0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(Coef().x, 0.4f);
  EXPECT_FLOAT_EQ(Coef().y, 0.8f);
  const auto points = SentArray<maths::vector4array>("UNIFORM_PTS");
  const auto masks = SentArray<maths::vector2array>("UNIFORM_PTS_MASK");
  ASSERT_EQ(points.Size(), 30);
  ASSERT_EQ(masks.Size(), 30);
  const auto p = [&](std::size_t id) { return keypoints[id]; };
  // The added points lie outside the contour, on the line from the neighbour through the end
  // landmark, at 3 or 6 times that step. With 0 at x = 0.20 and 1 at x = 0.21 the first left point
  // has x = 0.20 + 3 * (0.20 - 0.21) = 0.17.
  const Point left1 = p(0) + 3.0f * (p(0) - p(1)), right1 = p(32) + 3.0f * (p(32) - p(31));
  const Point left2 = p(0) + 6.0f * (p(0) - p(1)), right2 = p(32) + 6.0f * (p(32) - p(31));
  struct Case {
    int entry;
    Point key, dir;
    float mask;
  };
  // The two entries of a contour pair mirror each other, landmark i facing 32 - i: entry 0 goes
  // from 0 to 30, entry 1 from 32 to 2. The chosen entries cover both mask values.
  for (const Case& c : {Case{0, p(0), p(30), 1}, Case{1, p(32), p(2), 1}, Case{12, p(10), p(30), 0},
                        Case{13, p(22), p(2), 0}, Case{18, p(84), p(58), 1}, Case{24, p(49), p(43), 1},
                        Case{25, p(16), p(43), 0}, Case{26, left1, right1, 1}, Case{27, right1, left1, 1},
                        Case{28, left2, right2, 1}, Case{29, right2, left2, 1}}) {
    SCOPED_TRACE(c.entry);
    const maths::vector4 got = points[c.entry];
    EXPECT_NEAR(got.x, c.key.x, 1e-6f);
    EXPECT_NEAR(got.y, c.key.y, 1e-6f);
    EXPECT_NEAR(got.z, c.dir.x, 1e-6f);
    EXPECT_NEAR(got.w, c.dir.y, 1e-6f);
    EXPECT_EQ(masks[c.entry], maths::vector2(c.mask, 0.0f));
  }

  // Strength 0 still sends the points, with strength (0, 0), and moves nothing.
  shin.SetCoef(0.0);
  // Empties the points first, so the 30 found below must come from the draw that follows and not
  // from the one above.
  quad.SetParameter(rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("UNIFORM_PTS"),
                    value::Value(maths::vector4array{}));
  shin._DrawQuad(quad, Args(keypoints));
  EXPECT_EQ(Coef(), maths::vector2(0.0f));
  EXPECT_EQ(SentArray<maths::vector4array>("UNIFORM_PTS").Size(), 30);
  const DisplacementList none = Displacement(keypoints);
  for (std::size_t i = 0; i < none.size(); ++i) EXPECT_EQ(none[i], Point(0.0f)) << i;
}

TEST_F(FaceShinTest, ContourLensesMoveWithTheFirstFadeAndFillTheGapsByDistance) {
  shin.SetCoef(1.0);
  // The fades differ so that the c = 0.5 below, which is 1.0 * 0.5, shows which of the two the
  // landmarks use.
  const DisplacementList list = Displacement(keypoints, {0.5f, 1.0f});
  const LandmarkTables& tables = defined_dovra();
  // Lens of row 1 from 0 towards 30, of row 7 from 10 towards 30 (the tables' constants, c = 0.5).
  const Point d0 = LensAlone(0, 30, tables.FaceParamScript()[0], 2.8f, 0.301f, 0.5f);
  const Point d10 = LensAlone(10, 30, tables.FaceParamScript()[6], 2.0f, 0.266f, 0.5f);
  const Point d7 = LensAlone(7, 30, tables.FaceParamScript()[5], 1.5f, 0.28f, 0.5f);
  // Without this a lens that pushes nothing would let the comparisons below pass on zeros.
  ASSERT_GT(glm::length(d0), 1e-5f);
  EXPECT_NEAR(list[0].x, d0.x, 1e-6f);
  EXPECT_NEAR(list[0].y, d0.y, 1e-6f);
  EXPECT_NEAR(list[7].x, d7.x, 1e-6f);
  EXPECT_NEAR(list[10].y, d10.y, 1e-6f);
  // Landmarks 8 and 9 are filled in a straight line between 7 and 10: pushes of 0.03 at 7 and 0.06
  // at 10 would give 0.04 at 8 and 0.05 at 9.
  const Point eight = d7 * (2.0f / 3.0f) + d10 * (1.0f / 3.0f);
  const Point nine = d7 * (1.0f / 3.0f) + d10 * (2.0f / 3.0f);
  EXPECT_NEAR(list[8].x, eight.x, 1e-6f);
  EXPECT_NEAR(list[8].y, eight.y, 1e-6f);
  EXPECT_NEAR(list[9].x, nine.x, 1e-6f);
  EXPECT_NEAR(list[9].y, nine.y, 1e-6f);
  // Follower 84 takes 0.3 of landmark 8's entry; a point no table names stays.
  EXPECT_NEAR(list[84].x, 0.3f * eight.x, 1e-6f);
  EXPECT_EQ(list[74], Point(0.0f));

  // The second fade does not reach the landmarks.
  const DisplacementList same = Displacement(keypoints, {0.5f, 0.0f});
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(same[i], list[i]) << i;
}

TEST_F(FaceShinTest, FollowersMoveByLayout) {
  shin.SetCoef(1.0);
  // Extra point 119 follows contour 10, forehead point 22 follows contour 1.
  struct Case {
    LandmarkLayout layout;
    bool extra, forehead;
  };
  for (const Case& c :
       {Case{LandmarkLayout::Face, false, false}, Case{LandmarkLayout::FaceForehead, false, true},
        Case{LandmarkLayout::FaceExtra, true, false}, Case{LandmarkLayout::FaceExtraForehead, true, true}}) {
    const LandmarkList points = face.Keypoints(c.layout);
    SCOPED_TRACE(points.size());
    const DisplacementList list = Displacement(points);
    // False for a point the layout lacks as well as for one that stays put, so one expectation
    // serves the layouts with and without the block.
    const auto moved = [&](std::optional<std::size_t> index) {
      return index && glm::length(list[*index]) > 0.0f;
    };
    EXPECT_TRUE(moved(IndexIn(points.size(), LandmarkId(12))));
    EXPECT_EQ(moved(IndexIn(points.size(), ExtraId(119))), c.extra);
    EXPECT_EQ(moved(IndexIn(points.size(), ForeheadId(22))), c.forehead);
    if (c.extra) {
      // Extra point 119 takes half of contour 10's entry: 0.02 there gives 0.01 here.
      const Point expected = list[10] * 0.5f;
      EXPECT_NEAR(list[*IndexIn(points.size(), ExtraId(119))].x, expected.x, 1e-7f);
    }
    // Nothing but the contour, its followers and the named points moves.
    EXPECT_EQ(list[77], Point(0.0f));
    if (c.extra) {
      EXPECT_EQ(list[*IndexIn(points.size(), ExtraId(0))], Point(0.0f));
    }
  }
}

TEST_F(FaceShinTest, TheBoxHoldsThePointsAndEveryLensReach) {
  // The box starts inside out, minimum 1 and maximum -1, so that points between those values pull
  // both sides in.
  Bbox box{1.0f, -1.0f, 1.0f, -1.0f};
  shin._Bbox(config, keypoints, box);
  Bbox plain{1.0f, -1.0f, 1.0f, -1.0f};
  for (const Point& p : keypoints) {
    plain.min_x = std::min(plain.min_x, p.x);
    plain.max_x = std::max(plain.max_x, p.x);
    plain.min_y = std::min(plain.min_y, p.y);
    plain.max_y = std::max(plain.max_y, p.y);
  }
  // Row 1's lens on landmark 0 towards 30 with the radius factor 0.1.
  const float r0 = 0.1f * glm::length(keypoints[0] - keypoints[30]);
  EXPECT_LE(box.min_x, std::min(plain.min_x, keypoints[0].x - r0));
  // The first added pair: x from its left point, y from its right one.
  const Point left1 = keypoints[0] + 3.0f * (keypoints[0] - keypoints[1]);
  const Point right1 = keypoints[32] + 3.0f * (keypoints[32] - keypoints[31]);
  const float ra = 0.2f * glm::length(left1 - right1);
  EXPECT_LE(box.min_x, left1.x - ra + 1e-6f);
  EXPECT_GE(box.max_y, right1.y + ra - 1e-6f);
  // Strict, so a box drawn around the landmarks alone fails.
  EXPECT_LT(box.min_x, plain.min_x);
}

TEST_F(FaceShinTest, EditorEditsReachTheMaterialAndTheBoxButNotTheLandmarks) {
  shin.SetCoef(1.0);
  const DisplacementList before = Displacement(keypoints);
  Bbox boxBefore{1.0f, -1.0f, 1.0f, -1.0f};
  shin._Bbox(config, keypoints, boxBefore);
  struct Case {
    int key;
    const char* attribute;
    double value;
    const char* entryKey;
    std::int64_t row;
    maths::vector2 expected;
  };
  // The edits build on each other: X then Y of key 1 leave (0.05, 0.07). Keys 15 and 16 mean added
  // rows 1 and 2. A radius under 0.1 is raised to 0.1, as key 16 shows with 0.01 where 0.25 stood,
  // and the attribute Z changes nothing.
  for (const Case& c :
       {Case{1, "X", 0.05, "FaceParam", 1, {0.05f, 0.0f}}, Case{1, "Y", 0.07, "FaceParam", 1, {0.05f, 0.07f}},
        Case{1, "R", 0.05, "FaceParamRadius", 1, {0.1f, 0.5f}},
        Case{2, "R", 0.3, "FaceParamRadius", 2, {0.3f, 0.5f}},
        Case{14, "X", 0.2, "FaceParam", 14, {0.2f, 0.26f}},
        Case{15, "Y", 0.9, "AdditionFaceParam", 1, {0.3f, 0.9f}},
        Case{16, "R", 0.01, "AdditionRadius", 2, {0.1f, 0.0f}},
        Case{16, "Z", 5.0, "AdditionRadius", 2, {0.1f, 0.0f}}}) {
    SCOPED_TRACE(std::to_string(c.key) + c.attribute);
    shin.UpdateParaValue(quad, config, ParamEdit{c.key, c.attribute, c.value}, Args(keypoints));
    const maths::vector2 stored = Pair(config, c.entryKey, c.row);
    EXPECT_NEAR(stored.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(stored.y, c.expected.y, 1e-6f);
  }
  // Key 15 "Y" reached the first added pair's entries of FACEPARA; key 1 the first two entries.
  const auto para = SentArray<maths::vector2array>("FACEPARA");
  ASSERT_EQ(para.Size(), 30);
  EXPECT_NEAR(para[26].y, 0.9f, 1e-6f);
  EXPECT_NEAR(para[27].y, 0.9f, 1e-6f);
  EXPECT_NEAR(para[1].x, 0.05f, 1e-6f);
  EXPECT_NEAR(SentArray<maths::vector2array>("FACEPARARADIUS")[2].x, 0.3f, 1e-6f);

  const DisplacementList after = Displacement(keypoints);
  // Exact equality, because the landmark step works from the tables' constants and not from the
  // edited configuration.
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  Bbox boxAfter{1.0f, -1.0f, 1.0f, -1.0f};
  shin._Bbox(config, keypoints, boxAfter);
  // The box does read the configuration, whose radii changed, for instance added row 2 from 0.25
  // to 0.1.
  EXPECT_NE(boxAfter.min_x, boxBefore.min_x);
}

TEST_F(FaceShinTest, KeysOutsideTheFaceRangeStoreNothing) {
  // Cloned before the edits because UpdateParaValue writes into the configuration it is given.
  const value::Value copy = utils::Clone(config);
  for (int key : {0, 17, -1}) {
    corelib::LogCapture log;
    shin.UpdateParaValue(quad, config, ParamEdit{key, "X", 0.77}, Args(keypoints));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "FaceShin")) << key;
  }
  const value::Values now = shin.GetParams(config);
  const value::Values was = shin.GetParams(copy);
  ASSERT_EQ(now.size(), 2u);
  for (std::int64_t k = 1; k <= 16; ++k) {
    const value::Table* a = now[0].tablePointer()->rawget(k).tablePointer();
    const value::Table* b = was[0].tablePointer()->rawget(k).tablePointer();
    EXPECT_EQ(a->rawget(1).asNumber(), b->rawget(1).asNumber()) << k;
  }
}

TEST_F(FaceShinTest, GetParamsGivesSixteenEntriesPerKeyAsCopies) {
  const value::Values params = shin.GetParams(config);
  ASSERT_EQ(params.size(), 2u);
  ASSERT_EQ(params[0].tablePointer()->length(), 16);
  ASSERT_EQ(params[1].tablePointer()->length(), 16);
  const auto entry = [](const value::Value& list, std::int64_t k) {
    const value::Table* row = list.tablePointer()->rawget(k).tablePointer();
    return maths::vector2(static_cast<float>(*row->rawget(1).asNumber()),
                          static_cast<float>(*row->rawget(2).asNumber()));
  };
  EXPECT_EQ(entry(params[0], 14), Pair(config, "FaceParam", 14));
  // Position 15 is the first added row, since the 14 ordinary rows come first; the second list
  // holds the radii in the same order.
  EXPECT_EQ(entry(params[0], 15), Pair(config, "AdditionFaceParam", 1));
  EXPECT_EQ(entry(params[1], 16), Pair(config, "AdditionRadius", 2));
  // A copy: changing it leaves the configuration.
  params[0].tablePointer()->rawget(1).asTable()->rawset(1, value::Num(42.0));
  EXPECT_NE(Pair(config, "FaceParam", 1).x, 42.0f);
}

TEST_F(FaceShinTest, UpdateCoeffSwitchesFullyOnOnlyForOne) {
  // 1.0 comes first, so the 0.5 that follows must switch a running module off. The strength sent
  // uses the single rate 0.25 for both parts, not the pair (1, 1).
  for (double value : {1.0, 0.5, 0.0, 2.0}) {
    SCOPED_TRACE(value);
    shin.UpdateCoeff(quad, CoeffEdit{value}, FaceArgs{keypoints, 1.0f, config, Rates{0.25f, {1.0f, 1.0f}}});
    const float expected = value == 1.0 ? 0.25f : 0.0f;
    EXPECT_EQ(shin.coef, value == 1.0 ? 1.0 : 0.0);
    EXPECT_EQ(Coef(), maths::vector2(expected, expected));
  }
}

TEST_F(FaceShinTest, AConfigurationWithoutTheKeysLeavesTheModuleOff) {
  for (const char* missing : {"FaceParam", "FaceParamRadius", "AdditionFaceParam", "AdditionRadius"}) {
    SCOPED_TRACE(missing);
    value::Value partial = FaceConfig();
    // An empty value takes the key out of a configuration built anew in this pass, so one key is
    // missing at a time.
    partial.asTable()->rawset(missing, value::Value());
    corelib::LogCapture log;
    ShaderParams fresh;
    // The module was set up in full by SetUp, so a refused configuration must turn a working one
    // off, even at full strength.
    shin.SetParams(partial, fresh);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "FaceShin"));
    shin.SetCoef(1.0);
    shin._DrawQuad(quad, FaceArgs{keypoints, face.aspect_ratio(), partial, Rates{}});
    EXPECT_EQ(Coef(), maths::vector2(0.0f));
    DisplacementList list(keypoints.size());
    shin._getWarpedKeyPointsDisplacement(FaceArgs{keypoints, face.aspect_ratio(), partial, Rates{}}, list);
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], Point(0.0f)) << i;
  }
}

TEST_F(FaceShinTest, TheShippedParameterFileSetsTheModuleUp) {
  const value::Value shipped = LoadNewFaceLiftParams(rt.Get<core::OrvelJson>());
  ShaderParams fresh;
  corelib::LogCapture log;
  shin.SetParams(shipped, fresh);
  // A missing key logs an error, as the test above shows, so silence means that the shipped file
  // has all four.
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "FaceShin"));
  EXPECT_EQ(shin.ParamArray().Size(), 30);
  EXPECT_EQ(shin.fastlens().size(), 19u);
}

}  // namespace
}  // namespace glimmora::facelift
