// The high-pass smoothing: its blur step over the view size, grain smoothed and edges kept on real
// pixels, and no change at intensity 0.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/skin/beauty_smooth.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

constexpr int kEdge = kSize / 2;

// A dark left half and a light right half, both with a deterministic grain of +-12.
gpu::Image GrainyEdge() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int grain = ((x * 37 + y * 91) % 25) - 12;
      const int level = (x < kEdge ? 80 : 180) + grain;
      uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(level);
    }
  return image;
}

// The sum of absolute differences between horizontal neighbours within columns [x0, x1).
long Roughness(const gpu::Image& image, int x0, int x1) {
  long sum = 0;
  for (int y = 4; y < image.height - 4; ++y)
    for (int x = x0 + 1; x < x1; ++x) sum += std::abs(image.at(x, y)[0] - image.at(x - 1, y)[0]);
  return sum;
}

float ColumnMean(const gpu::Image& image, int x) {
  float sum = 0;
  for (int y = 4; y < image.height - 4; ++y) sum += image.at(x, y)[0];
  return sum / static_cast<float>(image.height - 8);
}

class BeautySmoothEffect : public EffectTest {
 protected:
  maths::vector2 Step(const tamrixcore::PostEffectPtr& effect) {
    auto uniform = glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect, 0), "GAUSSIAN_STEP");
    if (uniform)
      if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return *v2;
    return {-1, -1};
  }
};

TEST_F(BeautySmoothEffect, SmoothsGrainAndKeepsTheEdge) {
  Show(GrainyEdge());
  tamrixcore::PostEffectPtr effect = Effect(std::string(kBeautySmoothScript));
  EXPECT_EQ(effect->Queue(), 100);
  const gpu::Image frame = Frame();
  for (auto [x0, x1] : {std::pair{2, kEdge - 6}, std::pair{kEdge + 6, kSize - 2}}) {
    SCOPED_TRACE(x0);
    EXPECT_LT(Roughness(frame, x0, x1), Roughness(picture_, x0, x1) / 2) << "grain smoothed";
  }
  // Right beside the edge the two sides keep their levels: no halo, no softened step.
  EXPECT_NEAR(ColumnMean(frame, kEdge - 1), ColumnMean(picture_, kEdge - 1), 8);
  EXPECT_NEAR(ColumnMean(frame, kEdge), ColumnMean(picture_, kEdge), 8);
  EXPECT_GT(ColumnMean(frame, kEdge) - ColumnMean(frame, kEdge - 1), 85);
}

TEST_F(BeautySmoothEffect, AtIntensityZeroThePictureIsUnchanged) {
  Show(GrainyEdge());
  tamrixcore::PostEffectPtr effect = Effect(std::string(kBeautySmoothScript));
  effect->SetParameter("intensity", value::Num(0));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1));
}

TEST_F(BeautySmoothEffect, TheBlurStepIsFivePixelsOfTheViewAgainAfterAResize) {
  tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "view", 2);
  tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(std::string(kBeautySmoothScript)));
  ASSERT_TRUE(effect->CreateResource());
  Frame();
  EXPECT_EQ(Step(effect), maths::vector2(5.0f / kSize, 5.0f / kSize));
  ASSERT_TRUE(engine_.GetFramework().SetResolution({40, 80}));
  Frame();
  EXPECT_EQ(Step(effect), maths::vector2(5.0f / 40, 5.0f / 80));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
