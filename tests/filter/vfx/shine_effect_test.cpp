// The built-in shine video effect over the GPU chain: off at the first frame with an input, on from
// the second with the ring's two textures, its configuration in the volume-light material, frames
// without input skipped; on pixels, two equal frames leave the picture as it is and a moving patch
// lights up while the picture far from it stays unchanged.
#include "filter/vfx/shine_effect.h"

#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "past_frame_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "testing/image_compare.h"

namespace glimmora::filter {
namespace {

class ShineEffectTest : public testing::PastFrameTest {
 protected:
  PastFrameServices Services() { return {*queue, runtime::Current().Get<corelib::IFileSystem>()}; }
  static value::Value Config(const char* json) {
    return core::LoadJsonString(value::Value(std::string(json)));
  }
  static value::Value Parameter(const ShineEffect& effect, const std::string& material, const char* name) {
    const tamrixcore::MaterialPtr held = effect.Effect()->post->GetMaterial(material);
    return held ? held->GetParameter(render::UniformSlot(name)) : value::Value();
  }
  static tamrixcore::TexturePtr Texture(const ShineEffect& effect, const std::string& material,
                                        const char* name) {
    return Parameter(effect, material, name).asHandleOf<tamrixcore::TextureEntity>();
  }
  static bool On(const ShineEffect& effect) { return effect.Effect()->post->isEnabled(); }
  std::size_t CameraEffects() { return queue->GetCamera(kLayer)->camera->PostEffects().size(); }
  // A dark picture with a lighter square of `side` pixels at (x, y).
  static gpu::Image Patch(int x, int y, int side) {
    gpu::Image image = glimmora::testing::Solid(kSize, kSize, 40, 40, 40);
    for (int j = y; j < y + side; ++j)
      for (int i = x; i < x + side; ++i) {
        std::uint8_t* p = image.at(i, j);
        p[0] = p[1] = p[2] = 110;
      }
    return image;
  }
};

TEST_F(ShineEffectTest, OffAtTheFirstFrameOnFromTheSecondWithTheRingsTwoTextures) {
  ShowFrame(0);
  ShineEffect shine(Services());
  ASSERT_TRUE(shine.Initialize(kLayer, Config("{}")));
  ASSERT_FALSE(shine.Inert());
  EXPECT_EQ(CameraEffects(), 1u);
  shine.Update();
  EXPECT_FALSE(On(shine));
  shine.Update();
  EXPECT_TRUE(On(shine));
  const std::vector<tamrixcore::TexturePtr> frames = shine.Ring()->GetFrame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_EQ(Texture(shine, shine.MotionMaterial(), "CUR_FRAME_TEXTURE"), frames[0]);
  EXPECT_EQ(Texture(shine, shine.MotionMaterial(), "PRE_FRAME_TEXTURE"), frames[1]);
  EXPECT_EQ(Texture(shine, shine.LightMaterial(), "FRAME_TEXTURE"), frames[0]);

  // A layer fed nothing: the ring stands and the frame does not count.
  ASSERT_TRUE(queue->Deactivate(kLayer));
  shine.Update();
  EXPECT_EQ(shine.Updates(), 2);
  EXPECT_EQ(shine.Ring()->GetFrame(), frames);
  ASSERT_TRUE(queue->Activate(kLayer));

  shine.SetShow(false);
  EXPECT_FALSE(On(shine));
  shine.Update();
  EXPECT_TRUE(On(shine));
  EXPECT_EQ(shine.Updates(), 3);
  shine.Exit();
  EXPECT_TRUE(shine.Inert());
}

TEST_F(ShineEffectTest, TheConfigurationGoesIntoTheVolumeLightMaterial) {
  struct Case {
    const char* config;
    float samples, step, ratio;
  };
  const Case cases[] = {
      {"{}", 40.0f, 0.005f, 1.0f},
      {"null", 40.0f, 0.005f, 1.0f},
      {R"({"color_dampen_ratio": 0.5})", 40.0f, 0.005f, 0.5f},
      {R"({"num_light_samples": 12, "light_sample_step": 0.02})", 12.0f, 0.02f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    ShineEffect shine(Services());
    ASSERT_TRUE(shine.Initialize(kLayer, Config(c.config)));
    EXPECT_EQ(Parameter(shine, shine.LightMaterial(), "SAMPLES").as<maths::vector1>()->x, c.samples);
    EXPECT_EQ(Parameter(shine, shine.LightMaterial(), "STEP").as<maths::vector1>()->x, c.step);
    EXPECT_EQ(*Parameter(shine, shine.LightMaterial(), "UNIFORM_LIGHT_COLOR").as<maths::vector3>(),
              maths::vector3(c.ratio, c.ratio, c.ratio));
    shine.Exit();
    EXPECT_EQ(CameraEffects(), 0u);
  }
}

TEST_F(ShineEffectTest, WithoutACameraTheEffectIsInertAndExitDoesNothing) {
  ShineEffect shine(Services());
  EXPECT_TRUE(shine.Initialize("Sticker", Config("{}")));
  EXPECT_TRUE(shine.Inert());
  shine.Update();
  EXPECT_EQ(shine.Updates(), 0);
  shine.SetShow(true);
  shine.Exit();
  shine.Exit();
}

TEST_F(ShineEffectTest, TwoEqualFramesLeaveThePictureAndAMovingPatchLightsUp) {
  const gpu::Image still = glimmora::testing::Gradient(kSize, kSize);
  auto stillQuad = Textured(still);
  ASSERT_TRUE(queue->Prev(stillQuad));
  ShineEffect shine(Services());
  ASSERT_TRUE(shine.Initialize(kLayer, Config("{}")));
  // The ring records before the queue draws its first layer, so it holds the layer's input of the
  // frame before: from the third update on both of its frames are the picture.
  for (int u = 0; u < 4; ++u) {
    shine.Update();
    const gpu::Image output = Output();
    if (u >= 2) {
      EXPECT_TRUE(glimmora::testing::ImagesMatch(output, still, 3, "shine_still")) << u;
    }
  }

  // A patch near the left edge moves down by four pixels.
  stillQuad->SetShow(false);
  auto before = Textured(Patch(6, 20, 16));
  auto after = Textured(Patch(6, 24, 16));
  ASSERT_TRUE(queue->Prev(before));
  ASSERT_TRUE(queue->Prev(after));
  after->SetShow(false);
  for (int u = 0; u < 2; ++u) {
    shine.Update();
    Output();
  }
  before->SetShow(false);
  after->SetShow(true);
  shine.Update();
  Output();
  shine.Update();
  const gpu::Image output = Output();
  const gpu::Image input = Patch(6, 24, 16);
  // On the strip the patch moved into, where the frames differ: brighter than the input.
  for (const auto& [x, y] : {std::pair{14, 38}, std::pair{10, 37}}) {
    SCOPED_TRACE(::testing::Message() << x << ", " << y);
    EXPECT_GT(int{output.at(x, y)[0]}, int{input.at(x, y)[0]} + 15);
  }
  // Far from it, on the right: the input as it is.
  for (const auto& [x, y] : {std::pair{60, 4}, std::pair{60, 60}, std::pair{50, 32}})
    EXPECT_TRUE(Holds(output, x, y, {40, 40, 40})) << x << ", " << y;
  shine.Exit();
}

}  // namespace
}  // namespace glimmora::filter
