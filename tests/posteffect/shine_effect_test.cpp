// The shine post effect on its own: queue 100, four materials (motion, the blur twice, volume light)
// with RADIUS 3 and the blur steps one texel across and one texel down the view, renewed on resize;
// with the same picture as both frames and no rays it draws that picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect {
namespace {

using glimmora::testing::SharedDevice;
using testing::kSize;

class ShineEffect : public testing::EffectTest {
 protected:
  maths::vector2 Pair(const tamrixcore::PostEffectPtr& effect, std::size_t material, std::string_view name) {
    const auto uniform = SharedDevice().GetParameter(GpuMaterial(effect, material), name);
    if (uniform)
      if (const auto* v = std::get_if<maths::vector2>(&*uniform)) return *v;
    return maths::vector2(std::nanf(""));
  }
  float Scalar(const tamrixcore::PostEffectPtr& effect, std::size_t material, std::string_view name) {
    const auto uniform = SharedDevice().GetParameter(GpuMaterial(effect, material), name);
    if (uniform)
      if (const float* f = std::get_if<float>(&*uniform)) return *f;
    return std::nanf("");
  }
};

TEST_F(ShineEffect, AnswersItsQueueAndStepsItsBlurByOneTexelOfTheView) {
  // On a camera drawing into the view, which follows the view's size.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
  tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "portrait", 2);
  tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("shine")));
  ASSERT_TRUE(effect->CreateResource());
  EXPECT_EQ(effect->Queue(), 100);
  ASSERT_EQ(effect->GetMaterials().size(), 4u);
  for (std::size_t blur : {1u, 2u}) EXPECT_EQ(Scalar(effect, blur, "RADIUS"), 3.0f) << blur;
  EXPECT_EQ(Pair(effect, 1, "UNIFORM_OFFSET"), maths::vector2(1.0f / 720, 0.0f));
  EXPECT_EQ(Pair(effect, 2, "UNIFORM_OFFSET"), maths::vector2(0.0f, 1.0f / 1280));
  Frame();  // drawn once at this size
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
  Frame();
  EXPECT_EQ(Pair(effect, 1, "UNIFORM_OFFSET"), maths::vector2(1.0f / 1080, 0.0f));
  EXPECT_EQ(Pair(effect, 2, "UNIFORM_OFFSET"), maths::vector2(0.0f, 1.0f / 1920));
  view->DeletePostEffect(effect);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
}

TEST_F(ShineEffect, TheSameFrameTwiceDrawsThatFrame) {
  render::PostEffect shine(camera_->CreatePostEffect());
  ASSERT_TRUE(shine.CreateResource(ScriptPath("shine")));
  const auto& files = runtime::Current().Get<corelib::IFileSystem>();
  const std::string motion = *files.PathAssembly("docs:material/shinemotion.material");
  const std::string light = *files.PathAssembly("docs:material/shinevolumnlight.material");
  for (const char* name : {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE"}) shine.RegisterParameter(name, motion);
  shine.RegisterParameter("FRAME_TEXTURE", light);
  const gpu::Image picture = glimmora::testing::Gradient(kSize, kSize);
  const tamrixcore::TexturePtr texture = PixelTexture(picture);
  for (const char* name : {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE", "FRAME_TEXTURE"})
    ASSERT_TRUE(shine.Set(name, value::Value(texture)));
  // A picture comes out upright, as a render target's picture (what the effect's users hand it) does.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture, 2, "shine_same_frame"));
  camera_->DeletePostEffect(shine.post);
}

}  // namespace
}  // namespace glimmora::posteffect
