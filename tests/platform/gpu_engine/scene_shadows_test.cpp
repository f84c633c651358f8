// The directional light's shadow drawn on the GPU device. A white ground square [-2, 2] on the plane
// y = 0 and a white square occluder [-0.5, 0.5] at height 1 above its centre, both drawn with the lit
// material (litshadow.material: colour = ambient + light * max(n.l, 0) * shadow), seen from straight
// above by an orthographic camera 4 units wide (world x to the right, world -z up). The light shines
// along d = (1, -0.8, -1) normalised, so the occluder's corners fall on the ground shifted by
// (d.x, d.z) * 1 / |d.y| = (1.25, -1.25): the shadow is the square x in [0.75, 1.75], z in
// [-1.75, -0.75]. Lit ground is 0.08 + 0.8 / |(1, 0.8, 1)|, shadowed ground 0.08.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::gpu_engine {
namespace {

using maths::vector3;

constexpr const char* kLit = "comm:documents/material/litshadow.material";
constexpr int kSize = 64;
constexpr float kSpan = 4.0f;  // world units across the picture
constexpr float kPi = 3.14159265358979f;
const vector3 kShines = glm::normalize(vector3(1.0f, -0.8f, -1.0f));
constexpr float kAmbient = 0.08f;

float LitGround() {
  return kAmbient + glm::dot(vector3(0, 1, 0), -kShines);
}

// The pixel column of world x and the row (top first) of world z.
float Column(float x) {
  return (x + kSpan / 2) / kSpan * kSize;
}
float Row(float z) {
  return (z + kSpan / 2) / kSpan * kSize;
}

class SceneShadowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "shadows are");
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
    scene_ = engine_.GetSceneManager().CreateScene("shadows");
    target_ = testing::EngineTarget(kSize, kSize);
    camera_ = testing::OrthoCamera(scene_, "camera", 0, false, target_);
    camera_->CreateOrthographiProjection(kSpan, kSpan, 0.1f, 20.0f);
    camera_->LookAt({0, 5, 0}, {0, 0, 0}, {0, 0, -1});
    ground_ = Square(2.0f, {0, 0, 0});
    occluder_ = Square(0.5f, {0, 1, 0});
    light_ = Light();
    scene_->GetPipelineSystem().SetMainCamera(camera_->GetHostNode());
    scene_->SetMaxShadowDistance(10.0f);
    scene_->EnableShadow(true);
  }
  void TearDown() override {
    if (!device_) return;
    engine_.Reset();
    GpuRenderDevice::Uninstall();
  }

  // The quad [-1, 1] laid on a horizontal plane (normal +y), scaled and placed.
  tamrixcore::RenderPtr Square(float half, vector3 at) {
    tamrixcore::RenderPtr quad = testing::QuadRender(scene_, kLit);
    EXPECT_TRUE(quad->CreateResource());
    tamrixcore::TransformComponent* transform = quad->GetHostNode()->GetTransform();
    transform->SetLocalRotation(glm::angleAxis(-kPi / 2, vector3(1, 0, 0)));
    transform->SetLocalScale(vector3(half));
    transform->SetLocalPosition(at);
    return quad;
  }

  std::shared_ptr<tamrixcore::LightComponent> Light() {
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto ambient =
        std::static_pointer_cast<tamrixcore::LightComponent>(node->CreateComponent(tamrixcore::CT_LIGHT));
    ambient->SetLightType(tamrixcore::LT_AMBIENT);
    ambient->SetColor(vector3(kAmbient));
    tamrixcore::NodePtr sun = scene_->CreateNode(tamrixcore::CT_NODE);
    sun->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto light =
        std::static_pointer_cast<tamrixcore::LightComponent>(sun->CreateComponent(tamrixcore::CT_LIGHT));
    light->SetLightType(tamrixcore::LT_DIRECTIONAL);
    light->SetColor(vector3(1.0f));
    light->SetLocalDirection(kShines);
    light->EnableShadowCaster(tamrixcore::OPAQUE_SHADOW);
    return light;
  }

  std::optional<gpu::Image> Draw() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    return device_->ReadPixels(gpu_->TargetOf(*target_));
  }
  static float Grey(const gpu::Image& image, int column, int row) {
    return image.at(column, row)[1] / 255.0f;
  }
  // Whether the ground at the pixel is darker than half-way between shadowed and lit.
  static bool Dark(const gpu::Image& image, int column, int row) {
    return Grey(image, column, row) < (kAmbient + LitGround()) / 2;
  }

  // Open to the cases' changes.
 public:
  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::CameraPtr camera_;
  tamrixcore::RenderPtr ground_, occluder_;
  std::shared_ptr<tamrixcore::LightComponent> light_;
};

TEST_F(SceneShadowsTest, TheOccludersShadowFallsWhereItsCornersProjectAlongTheLight) {
  const std::optional<gpu::Image> image = Draw();
  ASSERT_TRUE(image);
  const int middleRow = static_cast<int>(Row(-1.25f));
  const int middleColumn = static_cast<int>(Column(1.25f));
  EXPECT_NEAR(Grey(*image, middleColumn, middleRow), kAmbient, 2.5f / 255) << "inside the shadow";
  EXPECT_NEAR(Grey(*image, static_cast<int>(Column(-1.25f)), static_cast<int>(Row(1.25f))), LitGround(),
              2.5f / 255)
      << "lit ground";
  // The shadow's edges along the middle row and column, against the corners' prediction.
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int x = static_cast<int>(Column(0.6f)); x < kSize; ++x)
    if (Dark(*image, x, middleRow)) {
      if (left < 0) left = x;
      right = x;
    }
  for (int y = 0; y < static_cast<int>(Row(-0.6f)); ++y)
    if (Dark(*image, middleColumn, y)) {
      if (top < 0) top = y;
      bottom = y;
    }
  EXPECT_NEAR(left, Column(0.75f), 2.0f);
  EXPECT_NEAR(right + 1, Column(1.75f), 2.0f);
  EXPECT_NEAR(top, Row(-1.75f), 2.0f);
  EXPECT_NEAR(bottom + 1, Row(-0.75f), 2.0f);
}

TEST_F(SceneShadowsTest, NoShadowDarkensTheGround) {
  const struct {
    const char* name;
    void (*change)(SceneShadowsTest&);
  } cases[] = {
      {"the environment has shadows off", [](SceneShadowsTest& t) { t.scene_->EnableShadow(false); }},
      {"the light casts no shadow", [](SceneShadowsTest& t) { t.light_->DisableShadowCaster(); }},
      {"the occluder casts no shadow",
       [](SceneShadowsTest& t) { t.occluder_->EraseRenderProperty(tamrixcore::RP_SHADOW_CASTER); }},
      {"everything lies beyond the maximum shadow distance",
       [](SceneShadowsTest& t) { t.scene_->SetMaxShadowDistance(1.0f); }},
      {"a maximum shadow distance of 0", [](SceneShadowsTest& t) { t.scene_->SetMaxShadowDistance(0.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene_->EnableShadow(true);
    scene_->SetMaxShadowDistance(10.0f);
    light_->EnableShadowCaster(tamrixcore::OPAQUE_SHADOW);
    occluder_->SetRenderProperty(tamrixcore::RP_SHADOW_CASTER);
    c.change(*this);
    const std::optional<gpu::Image> image = Draw();
    ASSERT_TRUE(image);
    EXPECT_NEAR(Grey(*image, static_cast<int>(Column(1.25f)), static_cast<int>(Row(-1.25f))), LitGround(),
                2.5f / 255);
  }
}

TEST_F(SceneShadowsTest, ShadowsComeBackWhenSwitchedOnAgainAndFollowTheQuality) {
  const struct {
    tamrixcore::ShadowQuality quality;
  } cases[] = {{tamrixcore::SQ_LOW}, {tamrixcore::SQ_MEDIUM}, {tamrixcore::SQ_HIGH}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality);
    scene_->SetShadowQuality(c.quality);
    scene_->EnableShadow(false);
    ASSERT_TRUE(Draw());
    scene_->EnableShadow(true);
    const std::optional<gpu::Image> image = Draw();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Dark(*image, static_cast<int>(Column(1.25f)), static_cast<int>(Row(-1.25f))));
    EXPECT_EQ(gpu_->LastFrameCameras().front(), "ShadowDepth");
  }
}

}  // namespace
}  // namespace glimmora::gpu_engine
