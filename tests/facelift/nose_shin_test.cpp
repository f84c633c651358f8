// The nose-slimming module on the test face: its slots, its lenses and followers on the processor
// side, the editor's steps with their log lines, and a configuration without the nose key.
#include "facelift/nose_shin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "facelift/defined_dovra.h"
#include "facelift/face_direction.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Builds the two entries of noseparam, each a list with X at position 1 and R at position 2. Each
// entry serves two lenses, so distinct defaults for the two let a test see which entry a lens took
// its values from.
value::Value NoseConfig(double x1 = 0.3, double r1 = 1.2, double x2 = 0.4, double r2 = 1.5) {
  auto config = value::Table::Make();
  config->rawset(
      "noseparam",
      value::Value(value::Table::List({value::Value(value::Table::List({value::Num(x1), value::Num(r1)})),
                                       value::Value(value::Table::List({value::Num(x2), value::Num(r2)}))})));
  return value::Value(config);
}

// A level face: the test face with the eye centre 77 put on the row of 74, so the face direction is
// horizontal.
LandmarkList LevelFace(const testing::FaceFixture& face) {
  LandmarkList points = face.Keypoints();
  // With both eye centres on one row the expected displacements have no y part, so the test can
  // check x and y separately.
  points[77].y = points[74].y;
  return points;
}

class NoseShinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
    // The definitions go in before the configuration is read. The record is kept as a member
    // because the quad is later initialised from it.
    nose._InitParams(defined_dovra());
    nose.SetParams(config, record);
  }
  FaceArgs Args(const LandmarkList& points, float rate = 1.0f) const {
    // One rate fills every field of Rates, so the tests need not tell which of them the nose
    // module reads.
    return FaceArgs{points, face.aspect_ratio(), config, Rates{rate, {rate, rate}}};
  }
  // Reads back what the module put on the quad, looking the slot up by name through the engine's
  // material system. An unset or differently typed value makes the callers' as<>() the place where
  // a test breaks.
  value::Value Sent(render::QuadNode& quad, std::string_view slot) {
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    return quad.render->GetParameter(id);
  }

  runtime::Runtime& rt = runtime::Current();
  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config = NoseConfig();
  ShaderParams record;
  NoseShin nose{rt};
};

TEST_F(NoseShinTest, SetUpFillsTheRecordAndTheQuad) {
  const auto* params = record.Get("noseParaArray").as<maths::vector2array>();
  ASSERT_TRUE(params);
  // Each configured pair appears twice in a row, once for each side of the nose, to line up with
  // the four point entries checked further down.
  EXPECT_EQ(*params, (maths::vector2array{{0.3f, 1.2f}, {0.3f, 1.2f}, {0.4f, 1.5f}, {0.4f, 1.5f}}));
  ASSERT_TRUE(record.Get("nosepointArray").as<maths::vector4array>());
  // The points depend on the face, so set-up leaves this array empty and the first draw fills it.
  EXPECT_TRUE(record.Get("nosepointArray").as<maths::vector4array>()->empty());

  render::QuadNode quad;
  nose._InitQuad(quad, record);
  EXPECT_EQ(Sent(quad, "UNIFORM_NOSECOEF").as<maths::vector1>()->x, 0.0f);
  EXPECT_EQ(*Sent(quad, "NOSEPARAMS").as<maths::vector2array>(), *params);
  EXPECT_TRUE(Sent(quad, "NOSEPOINTS").as<maths::vector4array>()->empty());

  nose.SetCoef(0.8);
  nose._DrawQuad(quad, Args(keypoints, 0.5f));
  // The uniform holds strength times rate, 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Sent(quad, "UNIFORM_NOSECOEF").as<maths::vector1>()->x, 0.4f);
  const auto* points = Sent(quad, "NOSEPOINTS").as<maths::vector4array>();
  ASSERT_TRUE(points);
  ASSERT_EQ(points->Size(), 4);
  // The two sides are each other's targets: a point is the source of one entry and the target of
  // its neighbour, which is why a positive strength brings them together.
  const int pairs[4][2] = {{78, 79}, {79, 78}, {82, 83}, {83, 82}};
  for (int i = 0; i < 4; ++i) {
    const Point& p = keypoints[static_cast<std::size_t>(pairs[i][0])];
    const Point& q = keypoints[static_cast<std::size_t>(pairs[i][1])];
    EXPECT_EQ((*points)[static_cast<std::size_t>(i)], maths::vector4(p.x, p.y, q.x, q.y)) << i;
  }
}

TEST_F(NoseShinTest, ALevelHeadMovesTheNoseSidesTowardsEachOtherHorizontallyWithTheirFollowers) {
  const LandmarkList level = LevelFace(face);
  // Checks the premise first; with a tilted direction the zero y expectations below would fail for
  // a reason unrelated to the lenses.
  ASSERT_NEAR(FaceDirection(level, face.aspect_ratio()).y, 0.0f, 1e-6f);
  nose.SetCoef(1.0);
  // The list needs one entry per landmark, because displacements are written and read by landmark
  // id.
  DisplacementList list(level.size());
  nose._getWarpedKeyPointsDisplacement(Args(level), list);
  for (std::size_t id : {78u, 79u, 82u, 83u}) {
    EXPECT_NE(list[id].x, 0.0f) << id;
    EXPECT_NEAR(list[id].y, 0.0f, 1e-7f) << id;
  }
  const LandmarkList warped = WarpedLandmarks(level, list);
  const float before = std::abs(level[82].x - level[83].x);
  const float after = std::abs(warped[82].x - warped[83].x);
  EXPECT_LT(after, before) << "a positive x narrows the nose";

  struct Follower {
    std::size_t id, lens;
    float share;
  } followers[] = {{47, 82, 0.7f}, {80, 82, 0.7f}, {48, 82, 0.4f},
                   {51, 83, 0.7f}, {81, 83, 0.7f}, {50, 83, 0.4f}};
  for (const Follower& f : followers) {
    // Followers have no lens of their own and copy a share of a lens point's displacement. If 82
    // moved by 0.01, then 47 and 80 would move by 0.007 and 48 by 0.004.
    EXPECT_NEAR(list[f.id].x, f.share * list[f.lens].x, 1e-7f) << f.id;
    EXPECT_NEAR(list[f.id].y, 0.0f, 1e-7f) << f.id;
  }
  std::size_t moved = 0;
  for (const Point& p : list.entries()) moved += p != Point(0, 0);
  // Counting over the whole list also catches a landmark that moves without being named above.
  EXPECT_EQ(moved, 10u) << "four lens points and six followers";
}

TEST_F(NoseShinTest, StrengthZeroAndAFullySideFaceMoveNothing) {
  render::QuadNode quad;
  // Either factor alone must switch the module off: strength 0 seen from the front, and full
  // strength at rate 0. Both the uniform and the displacements are checked, so the picture and the
  // landmarks agree.
  for (auto [strength, rate] : {std::pair{0.0, 1.0f}, std::pair{1.0, 0.0f}}) {
    nose.SetCoef(strength);
    nose._DrawQuad(quad, Args(keypoints, rate));
    EXPECT_EQ(Sent(quad, "UNIFORM_NOSECOEF").as<maths::vector1>()->x, 0.0f);
    DisplacementList list(keypoints.size());
    nose._getWarpedKeyPointsDisplacement(Args(keypoints, rate), list);
    for (const Point& p : list.entries()) EXPECT_EQ(p, Point(0, 0));
  }
}

TEST_F(NoseShinTest, TheEditorWritesTheSelectedEntryLogsItAndResendsTheArray) {
  render::QuadNode quad;
  nose._InitQuad(quad, record);
  // The key offset from nose_start picks the entry: start is entry 1 and start + 1 is entry 2. The
  // attribute picks the position inside it, X at 1 and R at 2.
  const int start = defined_dovra().nose_start();
  struct Case {
    int key;
    const char* attribute;
    double value;
    std::int64_t entry, position;
    const char* line;
  } cases[] = {
      {start, "X", 0.5, 1, 1, "nose param 1 x set to: 0.5"},
      {start + 1, "R", 2.0, 2, 2, "nose param 2 R set to: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    corelib::LogCapture log;
    nose.UpdateParaValue(quad, config, ParamEdit{c.key, c.attribute, c.value}, Args(keypoints));
    EXPECT_TRUE(log.Contains(c.line));
    // The edit goes into the configuration table itself, so it is read back from the fixture's
    // config rather than from the module.
    const value::Value entry = config.tablePointer()->rawget("noseparam").tablePointer()->rawget(c.entry);
    EXPECT_DOUBLE_EQ(*entry.tablePointer()->rawget(c.position).asNumber(), c.value);
  }
  // Both edits are present, since the array is built from the whole configuration and the second
  // edit keeps the first. Each changed value shows up twice, once per side.
  EXPECT_EQ(*Sent(quad, "NOSEPARAMS").as<maths::vector2array>(),
            (maths::vector2array{{0.5f, 1.2f}, {0.5f, 1.2f}, {0.4f, 2.0f}, {0.4f, 2.0f}}));
  ASSERT_EQ(nose.lens.size(), 4u);
  // Lens 0 comes from entry 1 and lens 3 from entry 2, so these two lines cover both edits.
  EXPECT_EQ(nose.lens[0].paramX, 0.5f);
  EXPECT_EQ(nose.lens[3].radiusfactor, 2.0f) << "the lenses are rebuilt";

  corelib::LogCapture log;
  nose.UpdateParaValue(quad, config, ParamEdit{start, "Y", 9.0}, Args(keypoints));
  EXPECT_EQ(*Sent(quad, "NOSEPARAMS").as<maths::vector2array>(),
            (maths::vector2array{{0.5f, 1.2f}, {0.5f, 1.2f}, {0.4f, 2.0f}, {0.4f, 2.0f}}))
      << "another attribute changes nothing";
}

TEST_F(NoseShinTest, FullOnOrOffLogsTheStrength) {
  render::QuadNode quad;
  nose._InitParams(defined_dovra());
  struct Case {
    double value;
    const char* line;
    float sent;
  } cases[] = {{1.0, "Nose Shin coef set to: 1", 0.5f},
               {0.5, "Nose Shin coef set to: 0", 0.0f},
               {2.0, "Nose Shin coef set to: 0", 0.0f}};
  for (const Case& c : cases) {
    corelib::LogCapture log;
    // Only a value of exactly 1 turns the module on in these cases; 0.5 and 2.0 both give 0
    // instead of being scaled or clamped. The log shows the strength before the rate, while the
    // uniform has it after: 1 * 0.5 = 0.5.
    nose.UpdateCoeff(quad, CoeffEdit{c.value}, Args(keypoints, 0.5f));
    EXPECT_TRUE(log.Contains(c.line)) << c.value;
    EXPECT_FLOAT_EQ(Sent(quad, "UNIFORM_NOSECOEF").as<maths::vector1>()->x, c.sent) << c.value;
  }
}

TEST_F(NoseShinTest, GetParamsAnswersACopy) {
  value::Values params = nose.GetParams(config);
  ASSERT_EQ(params.size(), 1u);
  // The write goes two tables deep, so copying only the outer table would let the 7 through to the
  // configuration.
  params[0].asTable()->rawget(1).asTable()->rawset(1, value::Num(7.0));
  const value::Value entry = config.tablePointer()->rawget("noseparam").tablePointer()->rawget(1);
  EXPECT_DOUBLE_EQ(*entry.tablePointer()->rawget(1).asNumber(), 0.3);
}

TEST_F(NoseShinTest, AConfigurationWithoutTheNoseKeyIsLoggedAndLeavesTheModuleOff) {
  for (value::Value broken :
       {value::Value(value::Table::Make()), value::Value(), value::Value(value::Table::Make())}) {
    // The table cases get a noseparam holding one entry with a single number, so the key is there
    // but too short. The default value is not a table at all; both kinds must end in the same
    // logged error.
    if (broken.isTable())
      broken.asTable()->rawset(
          "noseparam", value::Value(value::Table::List({value::Value(value::Table::List({value::Num(1)}))})));
    corelib::LogCapture log;
    ShaderParams fresh;
    // A fresh module is needed, as the fixture's own already holds lenses from a valid
    // configuration.
    NoseShin module(rt);
    module._InitParams(defined_dovra());
    module.SetParams(broken, fresh);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "noseparam"));
    EXPECT_TRUE(module.lens.empty());
    // Full strength is requested on purpose: the zero uniform and zero displacements then come
    // from the failed set-up and not from a strength left at 0.
    module.SetCoef(1.0);
    render::QuadNode quad;
    module._DrawQuad(quad, Args(keypoints));
    EXPECT_EQ(Sent(quad, "UNIFORM_NOSECOEF").as<maths::vector1>()->x, 0.0f);
    DisplacementList list(keypoints.size());
    module._getWarpedKeyPointsDisplacement(Args(keypoints), list);
    for (const Point& p : list.entries()) EXPECT_EQ(p, Point(0, 0));
  }
}

}  // namespace
}  // namespace glimmora::facelift
