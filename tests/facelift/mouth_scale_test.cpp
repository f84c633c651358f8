// The mouth-scale module on the test face: its gains, its slots and the pair for a shrinking mouth,
// the lip growth, the points it moves in each landmark layout, the editor's steps, and a
// configuration without its keys.
#include "facelift/mouth_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "facelift/defined_dovra.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Builds a two-element list. Readers count its entries from 1, so a is element 1 and b is element
// 2, and swapping them swaps the two halves of the parameter.
value::Value PairOf(double a, double b) {
  return value::Value(value::Table::List({value::Num(a), value::Num(b)}));
}

// Makes a new table on each call, so a test may rawset into its own copy freely. It leaves out
// LipParam and MouthScale_minus on purpose-built ground: tests below rely on their absence to see
// no lip growth and the negated default pair.
value::Value MouthConfig() {
  auto config = value::Table::Make();
  config->rawset("MouthRadius", PairOf(1.4, 0.9));
  config->rawset("MouthScale", PairOf(0.3, 0.8));
  return value::Value(config);
}

// The distance between the mouth corners 84 and 90.
float GetWidth(const LandmarkList& points) {
  return glm::length(points[90] - points[84]);
}

// googletest builds a new fixture for each test, so the configuration, record and module start
// fresh, while rt only refers to the current runtime. Members are initialised in declaration
// order, so rt has to stay above mouth, which is constructed from it.
class MouthScaleTest : public ::testing::Test {
 protected:
  // The module gets its definitions through _InitParams before SetParams reads the configuration
  // and fills record, which tests later pass to _InitQuad. A failed ASSERT here ends the set-up,
  // and googletest then skips the test body.
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
    mouth._InitParams(defined_dovra());
    mouth.SetParams(config, record);
  }
  // The one rate fills the overall rate and both entries of the pair, so a test that passes 0.5
  // need not care which of them the module reads.
  FaceArgs Args(const LandmarkList& points, const value::Value& configuration, float rate = 1.0f) const {
    return FaceArgs{points, face.aspect_ratio(), configuration, Rates{rate, {rate, rate}}};
  }
  // Looks up the slot's id by name and reads the value back from the quad's render, so the checks
  // see what was sent rather than the module's own fields.
  value::Value Sent(render::QuadNode& quad, std::string_view slot) {
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    return quad.render->GetParameter(id);
  }
  // Sets up a separate module on each call, because the fixture's mouth read the configuration in
  // SetUp and edits made since then would not show in it. Level 1.0 is stored as strength 0.6.
  DisplacementList Displacements(const value::Value& configuration) {
    MouthScale module(rt);
    module._InitParams(defined_dovra());
    ShaderParams fresh;
    module.SetParams(configuration, fresh);
    module.SetCoef(1.0);
    DisplacementList list(keypoints.size());
    module._getWarpedKeyPointsDisplacement(Args(keypoints, configuration), list);
    return list;
  }

  runtime::Runtime& rt = runtime::Current();
  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config = MouthConfig();
  ShaderParams record;
  MouthScale mouth{rt};
};

// The gain is 0.6 for positive levels and 0.7 for negative ones: 0.5 becomes 0.3 and -0.5 becomes
// -0.35. A missing level is stored as 0.
TEST_F(MouthScaleTest, LevelsAreStoredWithTheGainOfTheirDirection) {
  struct Case {
    std::optional<double> level;
    double stored;
  } cases[] = {{-1.0, -0.7}, {1.0, 0.6}, {std::nullopt, 0.0}, {0.5, 0.3}, {-0.5, -0.35}, {0.0, 0.0}};
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so the cases ending at 0 pass only if SetCoef
    // really writes.
    mouth.coef = 0.25;
    mouth.SetCoef(c.level);
    EXPECT_DOUBLE_EQ(mouth.coef, c.stored) << c.level.value_or(-99);
  }
}

TEST_F(MouthScaleTest, SetUpSendsTheParameterPairsAndTheShrinkingPairDefaultsToTheNegatedScale) {
  render::QuadNode quad;
  mouth._InitQuad(quad, record);
  EXPECT_EQ(Sent(quad, "UNIFORM_MOUTHCOEF").as<maths::vector1>()->x, 0.0f);
  EXPECT_TRUE(Sent(quad, "MOUTHPOINTS").as<maths::vector2array>()->empty());
  EXPECT_EQ(*Sent(quad, "MOUTHPARAMS").as<maths::vector2array>(),
            (maths::vector2array{{1.4f, 0.9f}, {0.3f, 0.8f}}));
  // Without MouthScale_minus the radius pair is repeated as it is and only the scale changes sign,
  // from 0.3, 0.8 to -0.3, -0.8.
  EXPECT_EQ(*Sent(quad, "MOUTHPARAMSMINUS").as<maths::vector2array>(),
            (maths::vector2array{{1.4f, 0.9f}, {-0.3f, -0.8f}}));

  // A MouthScale_minus in the configuration is taken as written, with no negation, so 0.2, 0.5
  // stays positive.
  config.asTable()->rawset("MouthScale_minus", PairOf(0.2, 0.5));
  ShaderParams withMinus;
  mouth.SetParams(config, withMinus);
  EXPECT_EQ(*withMinus.Get("mouthParaMinusArray").as<maths::vector2array>(),
            (maths::vector2array{{1.4f, 0.9f}, {0.2f, 0.5f}}));
}

TEST_F(MouthScaleTest, EachFaceGetsItsFourMouthPointsAndStrengthTimesRate) {
  render::QuadNode quad;
  mouth._InitQuad(quad, record);
  mouth.SetCoef(1.0);
  mouth._DrawQuad(quad, Args(keypoints, config, 0.5f));
  // Level 1.0 is stored as 0.6, and the rate of 0.5 halves it to 0.3 at draw time.
  EXPECT_FLOAT_EQ(Sent(quad, "UNIFORM_MOUTHCOEF").as<maths::vector1>()->x, 0.3f);
  // The comparison is element by element, so the order 87, 93, 84, 90 is part of what the draw
  // must keep.
  EXPECT_EQ(*Sent(quad, "MOUTHPOINTS").as<maths::vector2array>(),
            (maths::vector2array{keypoints[87], keypoints[93], keypoints[84], keypoints[90]}));
}

// The smaller layouts move ids 84 to 103, which is 20 points. The extra layouts add 176 to 239,
// another 64, which makes 84.
TEST_F(MouthScaleTest, TheLensMovesTheMouthPointsOfEachLayoutAndNoOthers) {
  struct Case {
    LandmarkLayout layout;
    std::size_t moved;
  } cases[] = {{LandmarkLayout::Face, 20},
               {LandmarkLayout::FaceForehead, 20},
               {LandmarkLayout::FaceExtra, 84},
               {LandmarkLayout::FaceExtraForehead, 84}};
  mouth.SetCoef(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    const LandmarkList points = face.Keypoints(c.layout);
    const std::vector<std::size_t> range = mouth._getIndexRange(points.size());
    EXPECT_EQ(range.size(), c.moved);
    DisplacementList list(points.size());
    mouth._getWarpedKeyPointsDisplacement(Args(points, config), list);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool inRange = std::find(range.begin(), range.end(), i) != range.end();
      if (!inRange) {
        // Exact equality is meant: a point outside the range must keep a displacement of exactly
        // zero, not just a small one.
        EXPECT_EQ(list[i], Point(0, 0)) << "index " << i;
      }
      moved += list[i] != Point(0, 0);
    }
    // Asks for more than half rather than all, so a listed point may stay still: at least 11 of
    // 20, or 43 of 84.
    EXPECT_GT(moved, c.moved / 2) << "the lens covers the mouth";
  }
  // With 240 points the list has a gap: position 19 holds 103 and position 20 jumps to 176, so an
  // index into the range is not an offset from 84.
  const std::vector<std::size_t> extra = mouth._getIndexRange(240);
  EXPECT_EQ(extra.front(), 84u);
  EXPECT_EQ(extra[19], 103u);
  EXPECT_EQ(extra[20], 176u);
  EXPECT_EQ(extra.back(), 239u);
}

TEST_F(MouthScaleTest, ALargerMouthMovesTheCornersApartAndTheSignOfTheStrengthTurnsIt) {
  for (auto [level, wider] : {std::pair{1.0, true}, std::pair{-1.0, false}}) {
    mouth.SetCoef(level);
    DisplacementList list(keypoints.size());
    mouth._getWarpedKeyPointsDisplacement(Args(keypoints, config), list);
    const LandmarkList warped = WarpedLandmarks(keypoints, list);
    const float before = GetWidth(keypoints);
    const float after = GetWidth(warped);
    // One comparison serves both directions: strength 0.6 must widen the mouth, and strength -0.7
    // must not.
    EXPECT_EQ(after > before, wider) << level << ": " << before << " -> " << after;
  }
}

TEST_F(MouthScaleTest, TheLipGrowthWidensTheLensOnlyWhenTheFileHasIt) {
  // Radii small enough that the lips lie in the lens's ring, where the ellipse's shape tells.
  config.asTable()->rawset("MouthRadius", PairOf(0.8, 0.3));
  // The four runs share one configuration table, and each rawset replaces the previous LipParam.
  // The order matters, since this first run needs the key to be absent.
  const DisplacementList none = Displacements(config);
  config.asTable()->rawset("LipParam", value::Value(value::Table::List({value::Num(0), value::Num(0)})));
  const DisplacementList zero = Displacements(config);
  config.asTable()->rawset("LipParam", value::Num(0.6));
  const DisplacementList lone = Displacements(config);
  config.asTable()->rawset(
      "LipParam", value::Value(value::Table::List(
                      {value::Num(0), value::Num(0.6), value::Num(0.6), value::Num(1), value::Num(1)})));
  const DisplacementList list = Displacements(config);
  for (std::size_t i = 84; i <= 103; ++i) {
    EXPECT_EQ(none[i], zero[i]) << "no LipParam: no growth, index " << i;
    EXPECT_EQ(lone[i], list[i]) << "a lone number is element 2, index " << i;
  }
  // One differing point is enough, as the growth need not change the displacement of every lip
  // point.
  bool differs = false;
  for (std::size_t i = 84; i <= 103; ++i) differs |= none[i] != list[i];
  EXPECT_TRUE(differs);
}

// Each case edits the same configuration, so the expected arrays build on the cases before them
// and the order cannot change. Inten and YScale set the scale pair; RR and rr, which differ only
// in case, set the radius pair.
TEST_F(MouthScaleTest, TheEditorWritesTheNamedValueAndResendsTheParametersOnly) {
  render::QuadNode quad;
  mouth._InitQuad(quad, record);
  const int paramsSlot = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("MOUTHPARAMS");
  struct Case {
    const char* attribute;
    double value;
    maths::vector2array expected;
  } cases[] = {
      {"Inten", 0.5, {{1.4f, 0.9f}, {0.5f, 0.8f}}},   {"YScale", 0.7, {{1.4f, 0.9f}, {0.5f, 0.7f}}},
      {"RR", 1.6, {{1.6f, 0.9f}, {0.5f, 0.7f}}},      {"rr", 0.8, {{1.6f, 0.8f}, {0.5f, 0.7f}}},
      {"unknown", 9.0, {{1.6f, 0.8f}, {0.5f, 0.7f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    // Empties the slot first, so a value left from the previous case cannot pass. Even the unknown
    // attribute, which changes nothing, has to resend the pairs.
    quad.SetParameter(paramsSlot, value::Value(maths::vector2array{}));
    mouth.UpdateParaValue(quad, config, ParamEdit{0, c.attribute, c.value}, Args(keypoints, config));
    EXPECT_EQ(*Sent(quad, "MOUTHPARAMS").as<maths::vector2array>(), c.expected);
  }
  EXPECT_EQ(*Sent(quad, "MOUTHPARAMSMINUS").as<maths::vector2array>(),
            (maths::vector2array{{1.4f, 0.9f}, {-0.3f, -0.8f}}))
      << "the shrinking pair keeps what the set-up sent";
  // GetParams returns a single value, one flat list with the radius pair before the scale pair,
  // here 1.6, 0.8, 0.5, 0.7 after the edits above.
  const value::Values params = mouth.GetParams(config);
  ASSERT_EQ(params.size(), 1u);
  const value::Table* list = params[0].tablePointer();
  ASSERT_TRUE(list);
  const double expected[] = {1.6, 0.8, 0.5, 0.7};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(*list->rawget(i + 1).asNumber(), expected[i]) << i;
}

// The direction's gain plays no part here: value 1.0 at rate 0.5 sends 0.5, not 0.3. A value of
// 0.9 sends 0 rather than a scaled strength.
TEST_F(MouthScaleTest, FullOnOrOffSendsTheStrengthWithoutALogLine) {
  render::QuadNode quad;
  for (auto [value, sent] : {std::pair{1.0, 0.5f}, std::pair{0.9, 0.0f}}) {
    corelib::LogCapture log;
    mouth.UpdateCoeff(quad, CoeffEdit{value}, Args(keypoints, config, 0.5f));
    EXPECT_FLOAT_EQ(Sent(quad, "UNIFORM_MOUTHCOEF").as<maths::vector1>()->x, sent);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(MouthScaleTest, AConfigurationWithoutItsPairsIsLoggedAndLeavesTheModuleOff) {
  auto noScale = value::Table::Make();
  noScale->rawset("MouthRadius", PairOf(1.4, 0.9));
  // Three degrees of absence: a table with only the radius pair, an empty table, and no table at
  // all.
  for (const value::Value& broken :
       {value::Value(noScale), value::Value(value::Table::Make()), value::Value()}) {
    corelib::LogCapture log;
    MouthScale module(rt);
    module._InitParams(defined_dovra());
    ShaderParams fresh;
    module.SetParams(broken, fresh);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "MouthScale"));
    // Asks for full strength after the failed set-up, so the zeros below come from the missing
    // parameters and not from a level of 0.
    module.SetCoef(1.0);
    render::QuadNode quad;
    module._DrawQuad(quad, Args(keypoints, broken));
    EXPECT_EQ(Sent(quad, "UNIFORM_MOUTHCOEF").as<maths::vector1>()->x, 0.0f);
    DisplacementList list(keypoints.size());
    module._getWarpedKeyPointsDisplacement(Args(keypoints, broken), list);
    for (const Point& p : list.entries()) EXPECT_EQ(p, Point(0, 0));
  }
}

}  // namespace
}  // namespace glimmora::facelift
