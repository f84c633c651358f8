// The denoise filter's quad on the GPU device over the render queue's chain: one white pixel on black
// comes out as the binomial kernel (1 2 1, 2 4 2, 1 2 1) / 16 times 255, and the picture passes
// untouched while the filter is switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "../../render/queue/gpu_chain_fixture.h"
#include "pages/imageeffect/denoise.h"
#include "platform/tamrixcore/shader_entity.h"
#include "runtime/runtime.h"

namespace glimmora::pages::imageeffect {
namespace {

constexpr int kWhiteX = 21, kWhiteY = 40;  // away from the edges and the view's middle

class DenoisePixels : public render::GpuChainTest {
 protected:
  void SetUp() override {
    GpuChainTest::SetUp();
    if (!gpu) return;
    gpu::Image black = gpu::MakeImage(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) black.at(x, y)[3] = 255;
    std::uint8_t* white = black.at(kWhiteX, kWhiteY);
    white[0] = white[1] = white[2] = 255;
    picture = Textured(black);
    ASSERT_TRUE(queue->Prev(picture));
    filter = std::make_unique<Denoise>(engine, runtime::Current().Get<tamrixcore::ShaderEntity>(), *queue);
    filter->Initialize();
  }
  void TearDown() override {
    if (filter && filter->node) filter->node->Destroy();
    filter.reset();
    GpuChainTest::TearDown();
  }
  // The red channel of the output at the white pixel's offset (dx, dy).
  int At(const gpu::Image& image, int dx, int dy) const { return image.at(kWhiteX + dx, kWhiteY + dy)[0]; }

  std::unique_ptr<Denoise> filter;
};

TEST_F(DenoisePixels, OneWhitePixelSpreadsByTheBinomialKernel) {
  const gpu::Image image = Output();
  ASSERT_EQ(image.width, kSize);
  const int kernel[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int expected = static_cast<int>(std::lround(255.0 * kernel[dy + 1][dx + 1] / 16.0));
      EXPECT_NEAR(At(image, dx, dy), expected, 1) << dx << ", " << dy;
      EXPECT_NEAR(image.at(kWhiteX + dx, kWhiteY + dy)[1], expected, 1) << dx << ", " << dy;
      EXPECT_NEAR(image.at(kWhiteX + dx, kWhiteY + dy)[2], expected, 1) << dx << ", " << dy;
    }
  // Two pixels away nothing of it arrives.
  for (const auto& [dx, dy] :
       {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}, std::pair{2, 2}})
    EXPECT_EQ(At(image, dx, dy), 0) << dx << ", " << dy;
}

TEST_F(DenoisePixels, SwitchedOffThePicturePassesUntouchedAndOnAgainItSmoothsAgain) {
  filter->Switch();
  ASSERT_EQ(filter->turnUp, 0);
  gpu::Image image = Output();
  EXPECT_EQ(At(image, 0, 0), 255);
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1},
                               std::pair{1, 1}, std::pair{-1, -1}})
    EXPECT_EQ(At(image, dx, dy), 0) << dx << ", " << dy;
  filter->Switch();
  image = Output();
  EXPECT_NEAR(At(image, 0, 0), 64, 1);
}

TEST_F(DenoisePixels, TheQuadFollowsItsLayersInputWhenTheChainIsRelinked) {
  // Layers switched on before and after SkinSmooth hand the chain other blitters.
  ASSERT_TRUE(queue->Activate("Background"));
  ASSERT_TRUE(queue->Activate("Sticker"));
  gpu::Image image = Output();
  EXPECT_NEAR(At(image, 0, 0), 64, 1);
  EXPECT_NEAR(At(image, 1, 1), 16, 1);
  ASSERT_TRUE(queue->Deactivate("Background"));
  image = Output();
  EXPECT_NEAR(At(image, 1, 0), 32, 1);
}

}  // namespace
}  // namespace glimmora::pages::imageeffect
