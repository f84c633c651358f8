// The post effect the runtime draws itself, on the GPU device (a runtime without the post-effect
// library): the denoise effect of EnablePostEffect spreads a one-pixel line over its neighbours.
#include <gtest/gtest.h>

#include "platform/gpu_engine/builtin_post_effects.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::gpu_engine {
namespace {

class BuiltinPostEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(testing::SharedDevice());
    ASSERT_TRUE(engine_.GetFramework().SetResolution({16, 16}));
    scene_ = engine_.GetSceneManager().CreateScene("gpu");
  }
  void TearDown() override {
    engine_.Reset();
    GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  // The red channel of row 8 of the target after a frame.
  std::vector<int> Row(const tamrixcore::RenderTargetPtr& target) {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = testing::SharedDevice().ReadPixels(gpu_->TargetOf(*target));
    std::vector<int> row;
    if (!image) return row;
    for (int x = 0; x < image->width; ++x) row.push_back(image->at(x, 8)[0]);
    return row;
  }

  // A quad of one flat colour over clip x0..x1 and the whole height.
  void FlatStripe(float x0, float x1, float value) {
    tamrixcore::RenderPtr quad = testing::QuadRender(scene_, testing::kFlat);
    auto transform =
        quad->GetHostNode()->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    transform->SetLocalPosition({(x0 + x1) / 2.0f, 0.0f, 0.0f});
    transform->SetLocalScale({(x1 - x0) / 2.0f, 1.0f, 1.0f});
    ASSERT_TRUE(quad->CreateResource());
    quad->SetParameter("FLAT_COLOR", value::Value(maths::vector4(value, value, value, 1)));
  }
  tamrixcore::PostEffectPtr Effect(const tamrixcore::CameraPtr& camera, std::string_view script) {
    tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(std::string(script)));
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }

  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
};

TEST_F(BuiltinPostEffects, DenoiseSpreadsALineOverItsNeighboursByOneTwoOne) {
  tamrixcore::RenderTargetPtr target = testing::EngineTarget(16, 16);
  tamrixcore::CameraPtr camera = testing::OrthoCamera(scene_, "camera", 0, false, target);
  camera->SetClearColor({0, 0, 0, 1});
  FlatStripe(-1.0f + 14.0f / 16.0f, -1.0f + 16.0f / 16.0f, 1.0f);  // column 7 white
  std::vector<int> row = Row(target);
  ASSERT_EQ(row.size(), 16u);
  EXPECT_EQ(row[7], 255);
  EXPECT_EQ(row[6], 0);
  Effect(camera, kDenoiseScript);
  row = Row(target);
  EXPECT_NEAR(row[7], 128, 1);  // 2/4 of the line
  EXPECT_NEAR(row[6], 64, 1);   // 1/4 on each side
  EXPECT_NEAR(row[8], 64, 1);
  EXPECT_EQ(row[5], 0);
}

}  // namespace
}  // namespace glimmora::gpu_engine
