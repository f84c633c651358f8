// The anti-aliasing effect "mlaa": queue 310, its three materials, the area map on the blend-weight
// material, and what it does to a staircase edge: pixels along the steps take a mix of both sides,
// pixels away from it keep their colour, and nothing leaves the range between the two colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "effect_fixture.h"
#include "posteffect/antialias/mlaa.h"
#include "posteffect/effect_catalogue.h"
#include "testing/gpu_device.h"

namespace glimmora::posteffect {
namespace {

using testing::kSize;

constexpr uint8_t kDark = 30, kLight = 220;

// Dark below a shallow staircase: one row up every eight columns.
bool DarkAt(int x, int y) {
  return y >= 20 + x / 8;
}

class MlaaEffect : public testing::EffectTest {
 protected:
  gpu::Image Picture() const override {
    gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = DarkAt(x, y) ? kDark : kLight;
        p[3] = 255;
      }
    return image;
  }
};

TEST_F(MlaaEffect, AnswersItsQueueWithThreeMaterialsAndTheAreaMap) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("mlaa"));
  EXPECT_EQ(effect->Queue(), 310);
  ASSERT_EQ(effect->GetMaterials().size(), 3u);
  const gpu::MaterialHandle weights = GpuMaterial(effect, 1);
  const auto map = glimmora::testing::SharedDevice().GetParameter(weights, "TEXTURE_AREAMAP");
  ASSERT_TRUE(map && std::holds_alternative<gpu::TextureHandle>(*map));
  const gpu::TextureSize size = glimmora::testing::SharedDevice().GetSize(std::get<gpu::TextureHandle>(*map));
  EXPECT_EQ(size.width, kMlaaAreaSide);
  EXPECT_EQ(size.height, kMlaaAreaSide);
  const auto pixel = glimmora::testing::SharedDevice().GetParameter(weights, "PIXEL_SIZE");
  ASSERT_TRUE(pixel && std::holds_alternative<maths::vector2>(*pixel));
  EXPECT_EQ(std::get<maths::vector2>(*pixel), maths::vector2(1.0f / kSize, 1.0f / kSize));
  camera_->DeletePostEffect(effect);
}

TEST_F(MlaaEffect, SoftensAStaircaseAndLeavesFlatAreasAlone) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("mlaa"));
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kSize);
  // The read-back may hold the rows either way up; compare with the picture as it came back plain.
  camera_->DeletePostEffect(effect);
  const gpu::Image plain = Frame();
  int mixed = 0;
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x) {
      const int v = out.at(x, y)[0], before = plain.at(x, y)[0];
      ASSERT_GE(v, kDark - 1) << x << "," << y;
      ASSERT_LE(v, kLight + 1) << x << "," << y;
      const bool nearEdge = plain.at(x, y - 1)[0] != before || plain.at(x, y + 1)[0] != before ||
                            plain.at(x - 1, y)[0] != before || plain.at(x + 1, y)[0] != before;
      if (!nearEdge) {
        EXPECT_NEAR(v, before, 1) << x << "," << y;
      } else if (v > kDark + 8 && v < kLight - 8) {
        ++mixed;
      }
    }
  EXPECT_GE(mixed, 16) << "pixels along the steps take a mix of both sides";
}

}  // namespace
}  // namespace glimmora::posteffect
