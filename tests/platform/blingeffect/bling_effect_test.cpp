/*
 * Feeds synthetic patch images to the bling detector and checks which patches carry sparkles, how
 * large they are, how long they last and what billboard vertices come out. Table cases start from
 * one small configuration, adjust it before the detector is built, then send their frames in order
 * through that single detector, because sparkle ages carry over from frame to frame. Only the
 * state after the last frame is compared. Separate tests cover the vertex layout, the empty
 * result, refused input and the configuration defaults.
 */
#include "platform/blingeffect/bling_effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace glimmora::blingeffect {
namespace {

using tamrixcore::PixelStream;
using tamrixcore::PixelStreamPtr;

// A patch image of the size with every patch at `background`, then the given patches set.
struct Spot {
  // Column and row count patches, not frame pixels. The intensity is narrowed to one byte, so it
  // has to stay within 0 to 255.
  int column, row, intensity;
};
// One pixel stands for one patch, with the same value in all four channels. Spots are written
// without a bounds check, so they must lie inside the image. When two name the same patch, the
// later one wins.
PixelStreamPtr PatchImage(int width, int height, int background, const std::vector<Spot>& spots) {
  auto image = std::make_shared<PixelStream>();
  image->size = {static_cast<float>(width), static_cast<float>(height)};
  image->pixels.assign(static_cast<std::size_t>(width) * height * 4, static_cast<std::uint8_t>(background));
  for (const Spot& s : spots)
    for (int k = 0; k < 4; ++k)
      image->pixels[(static_cast<std::size_t>(s.row) * width + s.column) * 4 + k] =
          static_cast<std::uint8_t>(s.intensity);
  return image;
}

// A 10 x 10 patch frame of 50 x 50 pixels with patches of 5.
BlingEffectConfig SmallFrame() {
  // Duration, instant ratio, size scales and texture number keep their defaults, so a sparkle
  // lasts a single frame unless a case changes that. Frame size divided by patch size gives 50 / 5
  // = 10, which is why the tests pass 10 x 10 images.
  BlingEffectConfig config;
  config.SetFrameWidth(50);
  config.SetFrameHeight(50);
  config.SetPatchSize(5);
  config.SetMaxBlingSize(20);
  config.SetBlingSizeCurveOrder(1.0);
  config.SetMaxBlingNum(10);
  config.SetIntensityThreshold(100);
  config.SetIntensityDeltaThreshold(30);
  // For a patch with eight neighbours, seven darker ones are enough (7 / 8 = 0.875) and six are
  // not (6 / 8 = 0.75).
  config.SetNeighborCountThreshold(0.8);
  return config;
}

// The default background of 20 lies below the intensity threshold of 100, so untouched patches
// cannot sparkle themselves, while a spot at 255 leads them by 235. A frame written as {{}} is
// therefore a dark one with no spots.
struct Frame {
  std::vector<Spot> spots;
  int background = 20;
};

struct Case {
  std::string name;
  // Null for cases that run on the small frame's settings as they are.
  std::function<void(BlingEffectConfig&)> configure;
  std::vector<Frame> frames;
  // After the last frame: the patches carrying sparkles (in the detector's order) and their sizes.
  std::vector<std::pair<int, int>> patches;
  // Sizes and textures are compared only as far as their lists reach, so an empty list leaves that
  // property unchecked.
  std::vector<float> sizes = {};
  std::vector<int> textures = {};
};

class BlingEffectTable : public ::testing::TestWithParam<Case> {};

TEST_P(BlingEffectTable, PicksSizesAndAgesSparkles) {
  const Case& c = GetParam();
  BlingEffectConfig config = SmallFrame();
  if (c.configure) c.configure(config);
  // Built after the case has changed the settings and kept for all its frames. A detector per
  // frame would lose the ages that the lifetime cases depend on.
  BlingEffect detector(config);
  tamrixcore::VertexStreamPtr stream;
  for (const Frame& f : c.frames)
    stream = detector.GetBlingBillboard(PatchImage(10, 10, f.background, f.spots));
  ASSERT_TRUE(stream);
  // Stops the test on a mismatch, since the loop below indexes the detector's sparkles by the
  // expected count.
  ASSERT_EQ(detector.GetBlingNum(), static_cast<int>(c.patches.size()));
  // The stream is sized by the largest allowed count, not by the sparkles found: with a maximum of
  // 10 it has 60 vertices even when there is one sparkle or none.
  EXPECT_EQ(stream->GetVertexCount(), static_cast<std::size_t>(config.GetMaxBlingNum()) * 6);
  for (std::size_t i = 0; i < c.patches.size(); ++i) {
    const auto& s = detector.Sparkles()[i];
    EXPECT_EQ(std::make_pair(s.column, s.row), c.patches[i]) << "sparkle " << i;
    if (i < c.sizes.size()) {
      EXPECT_NEAR(s.size, c.sizes[i], 1e-3) << "sparkle " << i;
    }
    if (i < c.textures.size()) {
      EXPECT_EQ(s.texture, c.textures[i]) << "sparkle " << i;
    }
  }
}

// Size of a sparkle of intensity I with the small frame's settings: 20 * (I - 100) / 155.
float Linear(int intensity) {
  // Holds for curve order 1 and scales of 1 only. Intensity 101 gives 20 / 155, about 0.129; 200
  // gives about 12.9; 255 gives the full 20.
  return 20.0f * (intensity - 100) / 155.0f;
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Detector, BlingEffectTable,
    ::testing::Values(Case{"AboveThreshold", nullptr, {{{{4, 4, 255}}}}, {{4, 4}}, {20.0f}},
                      Case{"AtThresholdNothing", nullptr, {{{{4, 4, 100}}}}, {}},
                      Case{"JustAboveThreshold", nullptr, {{{{4, 4, 101}}}}, {{4, 4}}, {Linear(101)}},
                      // The neighbours at 200 leave a delta of 55 only for the patch at 255: it qualifies
                      // only when the delta asked is below that.
                      Case{"DeltaTooSmall",
                           [](BlingEffectConfig& c) { c.SetIntensityDeltaThreshold(60); },
                           {{{{4, 4, 255}}, 200}},
                           {}},
                      Case{"DeltaEnough",
                           [](BlingEffectConfig& c) { c.SetIntensityDeltaThreshold(50); },
                           {{{{4, 4, 255}}, 200}},
                           {{4, 4}}},
                      // Two neighbours of eight too close in intensity (the delta asked is 170): 6 / 8 darker
                      // is below 0.8, at or above 0.75; the two are below the threshold themselves.
                      Case{"NeighbourFractionShort",
                           [](BlingEffectConfig& c) { c.SetIntensityDeltaThreshold(170); },
                           {{{{4, 4, 255}, {5, 4, 90}, {3, 4, 90}}}},
                           {}},
                      Case{"NeighbourFractionMet",
                           [](BlingEffectConfig& c) {
                             // The spot leads the background by 255 - 20 = 235, which passes, but
                             // leads the two patches at 90 by only 165, which falls short of 170.
                             c.SetIntensityDeltaThreshold(170);
                             // Exactly 6 / 8, so this case also fixes that a fraction equal to the
                             // threshold is enough.
                             c.SetNeighborCountThreshold(0.75);
                           },
                           {{{{4, 4, 255}, {5, 4, 90}, {3, 4, 90}}}},
                           {{4, 4}}},
                      // A corner patch has three neighbours, all darker.
                      Case{"CornerPatch", nullptr, {{{{0, 0, 200}}}}, {{0, 0}}, {Linear(200)}},
                      // The count cap keeps the brightest; the youngest (dimmest) first.
                      Case{"CountCap",
                           [](BlingEffectConfig& c) { c.SetMaxBlingNum(2); },
                           {{{{1, 1, 150}, {5, 5, 250}, {8, 2, 200}}}},
                           {{8, 2}, {5, 5}}},
                      Case{"SizeCurve",
                           [](BlingEffectConfig& c) { c.SetBlingSizeCurveOrder(2.0); },
                           {{{{2, 2, 177}}}},
                           {{2, 2}},
                           {20.0f * 0.25f * 0.993548f * 0.993548f}},
                      Case{"SizeScale",
                           [](BlingEffectConfig& c) {
                             // Minimum and maximum scale are both 2, which leaves one possible
                             // result: 20 * 2 = 40.
                             c.SetBlingSizeMinScale(2.0);
                             c.SetBlingSizeMaxScale(2.0);
                           },
                           {{{{2, 2, 255}}}},
                           {{2, 2}},
                           {40.0f}},
                      // Single-frame sparkles are gone the next frame.
                      Case{"InstantGone", nullptr, {{{{2, 2, 255}}}, {{}}}, {}},
                      // A lifetime of three frames: still there two frames on, not re-made on its own patch.
                      Case{"Lifetime",
                           [](BlingEffectConfig& c) {
                             c.SetBlingDuration(3);
                             // The default ratio of 1 would make the sparkle single-frame despite
                             // the longer duration. In the third frame the same patch is bright
                             // again, and the expected count of one shows that no second sparkle
                             // is stacked on it.
                             c.SetInstantBlingRatio(0.0);
                           },
                           {{{{2, 2, 255}}}, {{}}, {{{2, 2, 255}}}},
                           {{2, 2}}},
                      Case{"LifetimeOver",
                           [](BlingEffectConfig& c) {
                             // Four frames are sent, one more than the lifetime, and only the
                             // first has a bright patch, so nothing can renew the sparkle.
                             c.SetBlingDuration(3);
                             c.SetInstantBlingRatio(0.0);
                           },
                           {{{{2, 2, 255}}}, {{}}, {{}}, {{}}},
                           {}},
                      // Half of the two sparkles are made single-frame: the younger (the dimmer of those born
                      // together) goes, the other lives on.
                      Case{"InstantRatio",
                           [](BlingEffectConfig& c) {
                             // Five frames outlast the three sent, so a sparkle missing at the end
                             // was removed by the ratio and not by age.
                             c.SetBlingDuration(5);
                             c.SetInstantBlingRatio(0.5);
                           },
                           {{{{2, 2, 255}, {7, 7, 200}}}, {{}}, {{}}},
                           {{2, 2}}},
                      // Of four sparkles, the second-texture share of a half gives every other one texture 1.
                      Case{"SecondTexture",
                           [](BlingEffectConfig& c) {
                             // The expected list runs from the dimmest, 210 at (1, 7), to the
                             // brightest, 240 at (1, 1), and the textures 1, 0, 1, 0 follow that
                             // order. With a single texture the ratio has no effect, as the next
                             // case shows.
                             c.SetBlingTextureNum(2);
                             c.SetSecondTextureRatio(0.5);
                           },
                           {{{{1, 1, 240}, {4, 1, 230}, {7, 1, 220}, {1, 7, 210}}}},
                           {{1, 7}, {7, 1}, {4, 1}, {1, 1}},
                           {},
                           {1, 0, 1, 0}},
                      Case{"SecondTextureNeedsTwo",
                           [](BlingEffectConfig& c) { c.SetSecondTextureRatio(1.0); },
                           {{{{1, 1, 240}}}},
                           {{1, 1}},
                           {},
                           {0}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Follows one sparkle from its patch to its six vertices, two triangles in the order top left,
// bottom left, top right, top right, bottom left, bottom right.
TEST(BlingEffect, BillboardCornersSpanTheSparkleAroundItsPatchCentre) {
  BlingEffectConfig config = SmallFrame();
  BlingEffect detector(config);
  // Patch (2, 7) of 5 pixels: centre (12.5, 37.5) of the 50 x 50 frame; size 20.
  auto stream = detector.GetBlingBillboard(PatchImage(10, 10, 0, {{2, 7, 255}}));
  ASSERT_TRUE(stream);
  const auto* positions = stream->Find(tamrixcore::ATTRIBUTE_POSITION);
  const auto* corners = stream->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  const auto* centres = stream->Find(tamrixcore::ATTRIBUTE_COORDNATE1);
  ASSERT_TRUE(positions && corners && centres);
  EXPECT_EQ(stream->Find(tamrixcore::ATTRIBUTE_COORDNATE2), nullptr);
  // Frame pixels are mapped to -1..1: left is 2.5 / 50 * 2 - 1 = -0.9 and right is -0.1.
  const float left = (12.5f - 10.0f) / 50.0f * 2 - 1, right = (12.5f + 10.0f) / 50.0f * 2 - 1;
  // Rows count downwards but clip space points up, hence the subtraction from 1: top is -0.1 and
  // bottom is -0.9.
  const float top = 1 - (37.5f - 10.0f) / 50.0f * 2, bottom = 1 - (37.5f + 10.0f) / 50.0f * 2;
  const float expectX[6] = {left, left, right, right, left, right};
  const float expectY[6] = {top, bottom, top, top, bottom, bottom};
  for (int v = 0; v < 6; ++v) {
    EXPECT_NEAR(positions->data[v * 2], expectX[v], 1e-5) << v;
    EXPECT_NEAR(positions->data[v * 2 + 1], expectY[v], 1e-5) << v;
    // The centre is a fraction of the frame without a flip, 12.5 / 50 and 37.5 / 50, and is
    // repeated on all six vertices.
    EXPECT_NEAR(centres->data[v * 2], 0.25f, 1e-5);
    EXPECT_NEAR(centres->data[v * 2 + 1], 0.75f, 1e-5);
  }
  EXPECT_EQ(corners->data[0], 0.0f);  // top left of the texture
  EXPECT_EQ(corners->data[1], 0.0f);
  EXPECT_EQ(corners->data[5 * 2], 1.0f);  // bottom right
  EXPECT_EQ(corners->data[5 * 2 + 1], 1.0f);
  // The unfilled sparkles stay zero.
  EXPECT_EQ(positions->data[6 * 2], 0.0f);
}

// Finding nothing is a valid result here and differs from refused input, which gives null.
TEST(BlingEffect, ZeroSparklesStillGiveAStream) {
  BlingEffect detector(SmallFrame());
  auto stream = detector.GetBlingBillboard(PatchImage(10, 10, 0, {}));
  ASSERT_TRUE(stream);
  EXPECT_EQ(detector.GetBlingNum(), 0);
}

TEST(BlingEffect, RefusesMissingImagesAndUnusableSettings) {
  BlingEffect detector(SmallFrame());
  EXPECT_EQ(detector.GetBlingBillboard(nullptr), nullptr);
  auto bad = std::make_shared<PixelStream>();
  bad->size = {3, 3};
  // A 3 x 3 image at four bytes a pixel needs 36 bytes, so the buffer of 5 contradicts the stated
  // size.
  bad->pixels.assign(5, 0);
  EXPECT_EQ(detector.GetBlingBillboard(bad), nullptr);

  struct Unusable {
    const char* name;
    std::function<void(BlingEffectConfig&)> set;
  };
  for (const Unusable& u :
       std::vector<Unusable>{{"patch 0", [](BlingEffectConfig& c) { c.SetPatchSize(0); }},
                             {"negative count", [](BlingEffectConfig& c) { c.SetMaxBlingNum(-1); }},
                             {"absurd count", [](BlingEffectConfig& c) { c.SetMaxBlingNum(100000000); }},
                             {"empty frame", [](BlingEffectConfig& c) { c.SetFrameWidth(0); }},
                             {"zero duration", [](BlingEffectConfig& c) { c.SetBlingDuration(0); }}}) {
    BlingEffectConfig config = SmallFrame();
    u.set(config);
    EXPECT_FALSE(config.IsUsable()) << u.name;
    // Construction accepts unusable settings; the refusal shows as a null stream from the call.
    // The image has a patch at 255, so the null does not come from a lack of bright patches.
    BlingEffect refused(config);
    EXPECT_EQ(refused.GetBlingBillboard(PatchImage(10, 10, 0, {{1, 1, 255}})), nullptr) << u.name;
  }
}

TEST(BlingEffectConfig, DefaultsForWhatIsNotPassed) {
  // The small frame above leaves several of these untouched, so changing a default can also change
  // what the table cases expect.
  const BlingEffectConfig config;
  EXPECT_EQ(config.GetFrameWidth(), 400);
  EXPECT_EQ(config.GetFrameHeight(), 720);
  EXPECT_EQ(config.GetPatchSize(), 5);
  EXPECT_EQ(config.GetMaxBlingNum(), 120);
  EXPECT_EQ(config.GetBlingTextureNum(), 1);
  EXPECT_EQ(config.GetBlingDuration(), 1);
  EXPECT_DOUBLE_EQ(config.GetInstantBlingRatio(), 1.0);
  EXPECT_DOUBLE_EQ(config.GetBlingSizeMinScale(), 1.0);
  EXPECT_DOUBLE_EQ(config.GetBlingSizeMaxScale(), 1.0);
}

}  // namespace
}  // namespace glimmora::blingeffect
