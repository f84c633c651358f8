// The eye-scale module on the test face: its two eye lenses (none with dovra_version), the ids it
// moves in every layout, what it sends and the editor's steps.
#include "facelift/eye_scale.h"

#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using EyeScaleTest = testing::ModuleProbe<EyeScale>;

// Set-up sends the two parameter pairs and a zero strength. The corner points depend on the face,
// so their array stays empty until a draw.
TEST_F(EyeScaleTest, BuildsOneLensPerEyeAndSendsItsParameters) {
  ASSERT_EQ(module.lens.size(), 2u);
  EXPECT_EQ(module.lens[0].GetCornerIdx()[0], LandmarkId(72));
  EXPECT_EQ(module.lens[1].GetCornerIdx()[3], LandmarkId(61));
  const auto param = SentArray<maths::vector2array>("EYESCALE_PARAM");
  ASSERT_EQ(param.Size(), 2);
  EXPECT_EQ(param[0], maths::vector2(1.0f, 0.5f)) << "EyescaleRadius";
  EXPECT_EQ(param[1], maths::vector2(0.3f, 1.0f)) << "EyescaleParam";
  EXPECT_EQ(Vector1("UNIFORM_EYECOEF"), 0.0f);
  EXPECT_EQ(SentArray<maths::vector2array>("EYECORNERPOINTS").Size(), 0);
}

// Only false and null keep the lenses; a value such as 0 counts as set and removes them. The
// lenses move the landmarks, while the picture is warped from the sent corners and strength, so
// without lenses the picture still changes and landmark 72 stays put.
TEST_F(EyeScaleTest, DovraVersionBuildsNoLensUnlessFalseOrNull) {
  struct Case {
    const char* name;
    value::Value version;
    std::size_t lenses;
  } cases[] = {{"0", value::Num(0), 0},
               {"an empty text", value::Value(std::string()), 0},
               {"true", value::Value::boolean(true), 0},
               {"false", value::Value::boolean(false), 2},
               {"null", value::Value(), 2}};
  const LandmarkList points = Points();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The config must be changed before SetUpModule, which builds the lenses from it.
    config.asTable()->rawset("dovra_version", c.version);
    module.SetCoef(1.0);
    SetUpModule();
    EXPECT_EQ(module.lens.size(), c.lenses);
    module._DrawQuad(quad, Args(points));
    EXPECT_EQ(Vector1("UNIFORM_EYECOEF"), 1.0f) << "the picture still warps";
    EXPECT_EQ(SentArray<maths::vector2array>("EYECORNERPOINTS").Size(), 8);
    const DisplacementList list = Displacement(points);
    EXPECT_EQ(list[72] != Point(0.0f), c.lenses > 0);
  }
}

TEST_F(EyeScaleTest, MovesTheEyeRegionOfEachLayout) {
  struct Case {
    LandmarkLayout layout;
    std::size_t ids;
  } cases[] = {{LandmarkLayout::Face, 55},
               {LandmarkLayout::FaceForehead, 55},
               {LandmarkLayout::FaceExtra, 99},
               {LandmarkLayout::FaceExtraForehead, 99}};
  // The region has 55 landmarks, and lists with extra points add 44 more: 55 + 44 = 99. Forehead
  // points add none, and entries from 150 on stay at zero.
  module.SetCoef(1.0);
  for (const Case& c : cases) {
    const LandmarkList points = Points(c.layout);
    EXPECT_EQ(module._getIndexRange(points.size()).size(), c.ids);
    const DisplacementList list = Displacement(points);
    for (std::size_t i = 150; i < list.size(); ++i) EXPECT_EQ(list[i], Point(0.0f)) << i;
    // The upper lid goes up: its entry points down.
    EXPECT_LT(list[72].y, 0.0f);
    EXPECT_EQ(list[16], Point(0.0f)) << "the chin is not in the eye region";
  }
}

TEST_F(EyeScaleTest, TheDrawSendsTheCornersAndTheStrengthTimesTheRate) {
  const LandmarkList points = Points();
  module.SetCoef(0.5);
  module._DrawQuad(quad, Args(points, 0.5f));
  // Strength 0.5 times rate 0.5.
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_EYECOEF"), 0.25f);
  const auto corners = SentArray<maths::vector2array>("EYECORNERPOINTS");
  // Four corners for each eye, in the order of the lenses' corner ids: the first eye's start at
  // 72, the second eye's end at 61.
  const std::size_t ids[] = {72, 73, 55, 52, 75, 76, 58, 61};
  ASSERT_EQ(corners.Size(), 8);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(corners[i], points[ids[i]]) << i;
}

// The attribute alone picks the number to change, as the id is -1 throughout. The edits add up:
// after the fourth the list holds 0.4, 0.5, 0.6 and 0.7.
TEST_F(EyeScaleTest, TheEditorSetsTheListsItsLensesRead) {
  const LandmarkList points = Points();
  struct Case {
    const char* attribute;
    std::size_t entry;  // of GetParams
  } cases[] = {{"RR", 0}, {"rr", 1}, {"Inten", 2}, {"YScale", 3}};
  for (const Case& c : cases) {
    module.UpdateParaValue(quad, config, ParamEdit{-1, c.attribute, 0.4 + 0.1 * static_cast<double>(c.entry)},
                           Args(points));
    const value::Values params = module.GetParams(config);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_DOUBLE_EQ(*params[0].tablePointer()->rawget(static_cast<std::int64_t>(c.entry + 1)).asNumber(),
                     0.4 + 0.1 * static_cast<double>(c.entry))
        << c.attribute;
  }
  // The material gets the list as two pairs, RR with rr and then Inten with YScale.
  const auto param = SentArray<maths::vector2array>("EYESCALE_PARAM");
  EXPECT_EQ(param[0], maths::vector2(0.4f, 0.5f));
  EXPECT_EQ(param[1], maths::vector2(0.6f, 0.7f));
  // Each edit replaces the lenses; if it added to them there would be more than two.
  ASSERT_EQ(module.lens.size(), 2u) << "rebuilt";
}

TEST_F(EyeScaleTest, FullOnOrOffLogsTheStrength) {
  // Only exactly 1.0 turns the module on. Both 0.5 and 2.0 end at 0, so the value is neither
  // scaled nor clamped.
  for (double value : {1.0, 0.5, 2.0, 0.0}) {
    corelib::LogCapture log;
    module.UpdateCoeff(quad, CoeffEdit{value}, Args(Points(), 0.5f));
    const double coef = value == 1.0 ? 1.0 : 0.0;
    EXPECT_EQ(module.coef, coef) << value;
    EXPECT_TRUE(log.Contains(value == 1.0 ? "Eye Scale coef set to: 1" : "Eye Scale coef set to: 0"));
    EXPECT_FLOAT_EQ(Vector1("UNIFORM_EYECOEF"), static_cast<float>(coef) * 0.5f);
  }
}

}  // namespace
}  // namespace glimmora::facelift
