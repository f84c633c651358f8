// The contour extraction: its published fields and defaults, and the band it draws along the edge of
// a mask (white on the left half, black on the right, the edge at x = 32 of 64).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_fixture.h"
#include "posteffect/contour/contour_extract.h"
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect::testing {
namespace {

class ContourExtractEffect : public EffectTest {
 protected:
  // The red channel of the middle row, left to right.
  std::vector<int> MiddleRow() {
    const gpu::Image frame = Frame();
    std::vector<int> row;
    for (int x = 0; x < frame.width; ++x) row.push_back(frame.at(x, frame.height / 2)[0]);
    return row;
  }
};

TEST_F(ContourExtractEffect, PublishesItsFiveStepsWithTheirDefaults) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("contour_extract"));
  ASSERT_TRUE(effect);
  const std::vector<std::string> published = effect->RegisteredParameters();
  for (const char* name : {"smoothstep", "blurstep", "inexpendstep", "outexpendstep", "glowstep"})
    EXPECT_NE(std::find(published.begin(), published.end(), name), published.end()) << name;
  EXPECT_EQ(*effect->GetParameter("smoothstep").asNumber(), 1.0);
  for (const char* name : {"blurstep", "inexpendstep", "outexpendstep", "glowstep"})
    EXPECT_EQ(*effect->GetParameter(name).asNumber(), 0.0) << name;
  EXPECT_EQ(*effect->GetParameter("Queue").asNumber(), ContourExtract::kQueue);
}

struct BandCase {
  const char* name;
  double out, in, glow;
  int bandFrom, bandTo;   // columns expected bright (inclusive)
  std::vector<int> dark;  // columns expected black
};

class ContourExtractBands : public ContourExtractEffect, public ::testing::WithParamInterface<BandCase> {};

// Radii are hundredths of the smaller side (64): 10 grows the mask by 6.4 pixels.
TEST_P(ContourExtractBands, TheBandLiesBetweenTheTwoGrownMasks) {
  const BandCase& c = GetParam();
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("contour_extract"));
  ASSERT_TRUE(effect);
  effect->SetParameter("outexpendstep", value::Num(c.out));
  effect->SetParameter("inexpendstep", value::Num(c.in));
  effect->SetParameter("glowstep", value::Num(c.glow));
  const std::vector<int> row = MiddleRow();
  for (int x = c.bandFrom; x <= c.bandTo; ++x)
    EXPECT_GT(row[static_cast<std::size_t>(x)], 200) << "column " << x;
  for (int x : c.dark) EXPECT_LT(row[static_cast<std::size_t>(x)], 10) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(Steps, ContourExtractBands,
                         ::testing::Values(BandCase{"NoStepsNoBand", 0, 0, 0, 1, 0, {2, 20, 31, 32, 45, 60}},
                                           BandCase{"GrownOutwards", 10, 0, 0, 33, 36, {2, 20, 29, 42, 60}},
                                           BandCase{"ShrunkInwards", 0, -10, 0, 27, 30, {2, 20, 34, 42, 60}},
                                           BandCase{"BothWays", 10, -10, 0, 27, 36, {2, 20, 42, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContourExtractEffect, AGlowLightsTheSideOfTheBandOnlyWhenAsked) {
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("contour_extract"));
  ASSERT_TRUE(effect);
  effect->SetParameter("outexpendstep", value::Num(5));
  const std::vector<int> plain = MiddleRow();
  effect->SetParameter("glowstep", value::Num(12));
  const std::vector<int> glowing = MiddleRow();
  EXPECT_LT(plain[42], 10);
  EXPECT_GT(glowing[42], 40);
  EXPECT_LT(glowing[60], 10) << "beyond the glow's reach";
}

}  // namespace
}  // namespace glimmora::posteffect::testing
