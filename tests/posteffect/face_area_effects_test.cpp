// The face-area effects the older beauty drivers feed, on real pixels: inside the mask their caller
// writes, dark circles and folds (small dark spots on mid grey) are lifted and eyes brightened at
// `strengh` 1; outside the mask, at strength 0 and before any mask is written the picture passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

constexpr int kGrey = 150, kSpot = 90;
// A dark spot (radius 3) in each half of a mid-grey picture.
constexpr int kLeftSpot = 16, kRightSpot = 48, kRow = 32;

gpu::Image SpottedGrey() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, kGrey, kGrey, kGrey);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int centre : {kLeftSpot, kRightSpot})
        if ((x - centre) * (x - centre) + (y - kRow) * (y - kRow) <= 9) {
          std::uint8_t* p = image.at(x, y);
          p[0] = p[1] = p[2] = kSpot;
        }
  return image;
}

// White over the columns 8 to 23 (round the left spot), transparent black elsewhere: the right spot
// lies 24 pixels from the band, also across the wrap of a repeating texture.
gpu::Image LeftBandMask() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = p[3] = (x >= 8 && x < 24) ? 255 : 0;
    }
  return image;
}

class FaceAreaEffects : public EffectTest {};

struct Kind {
  const char* name;
  const char* maskField;
  bool brightens;  // the masked area grows lighter everywhere, not only in its dark spots
};
constexpr Kind kKinds[] = {
    {"blackcircles", "eyesmask", false}, {"brighteyes", "eyesmask", true}, {"nasolabial", "mask", false}};

TEST_F(FaceAreaEffects, LightenInsideTheMaskOnlyAtFullStrength) {
  Show(SpottedGrey());
  const tamrixcore::TexturePtr mask = PixelTexture(LeftBandMask());
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(kind.name));
    EXPECT_EQ(effect->Queue(), 100);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 2)) << "no mask written yet";
    effect->SetParameter(kind.maskField, value::Value(mask));
    effect->SetParameter("strengh", value::Num(1));
    const gpu::Image full = Frame();
    if (kind.brightens) {
      EXPECT_GT(full.at(kLeftSpot, 8)[0], kGrey + 15) << "the masked area brightens";
    } else {
      EXPECT_GT(full.at(kLeftSpot, kRow)[0], kSpot + 25) << "the masked spot is lifted";
      EXPECT_NEAR(full.at(kLeftSpot, 8)[0], kGrey, 2) << "flat skin stays";
      EXPECT_NEAR(full.at(kRightSpot, kRow)[0], kSpot, 2) << "the spot outside the mask stays";
    }
    // Away from the mask (whose edge the bright-eye mask blur softens over 20 pixels either side)
    // the picture passes.
    for (auto [x, y] : {std::pair{kRightSpot, 8}, std::pair{kRightSpot, 56}})
      EXPECT_NEAR(full.at(x, y)[0], picture_.at(x, y)[0], 2) << x << ", " << y;
    effect->SetParameter("strengh", value::Num(0));
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 2)) << "strength 0";
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(FaceAreaEffects, NasolabialLogsItsStrengthEveryFrame) {
  Show(SpottedGrey());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("nasolabial"));
  corelib::LogCapture log;
  Frame();
  Frame();
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.text == "STRENGTH0.5";
  EXPECT_EQ(lines, 2);
  effect->SetParameter("strengh", value::Num(50));
  Frame();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "STRENGTH50"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
