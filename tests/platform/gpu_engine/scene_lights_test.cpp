// The scene's lights, its sky box and the head material drawn on the GPU device. A flat patch (the
// quad [-1, 1], normal +z, before an orthographic camera on +z) drawn with the avatar head material;
// each pixel is predicted from the material's formula:
//   colour = diffuse * (ambient + light * max(dot(n, l), 0)) + ENV_SCALE * sky(reflect(v, n))
// with l the direction towards the light (the light shines along its direction turned by its
// node), v the view direction (0, 0, -1) at the centre and the cube's faces +x right, +y top, +z
// front.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::gpu_engine {
namespace {

using maths::vector3;

constexpr const char* kHead = "comm:documents/material/avatarhead.material";
constexpr float kPi = 3.14159265358979f;
constexpr int kSize = 16;
constexpr float kTolerance = 2.5f;  // 8-bit rounding of the textures and the target

// One colour per face, in the engine's face order (front, back, top, bottom, left, right).
constexpr std::array<std::array<std::uint8_t, 3>, 6> kSky = {
    {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}}};
enum Face { kFront, kBack, kTop, kBottom, kLeft, kRight };

vector3 Rgb(const std::array<std::uint8_t, 3>& c) {
  return vector3(c[0], c[1], c[2]) / 255.0f;
}

class HeadLighting : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the scene's lights are");
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
    scene_ = engine_.GetSceneManager().CreateScene("lights");
    target_ = testing::EngineTarget(kSize, kSize);
    testing::OrthoCamera(scene_, "camera", 0, false, target_);
  }
  void TearDown() override {
    if (!device_) return;
    engine_.Reset();
    GpuRenderDevice::Uninstall();
  }

  int Slot(const char* name) {
    return engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
  }

  // The patch, turned by `turn` (axis and degrees), with a one-colour diffuse texture and, when
  // given, a one-colour normal map.
  tamrixcore::RenderPtr Patch(std::uint8_t grey,
                              std::optional<std::array<std::uint8_t, 3>> bump = std::nullopt,
                              vector3 axis = vector3(0, 1, 0), float degrees = 0.0f) {
    tamrixcore::RenderPtr quad = testing::QuadRender(scene_, kHead);
    auto solid = [](std::array<std::uint8_t, 3> c) {
      std::vector<std::uint8_t> pixels;
      for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
      return std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(2, 2), pixels);
    };
    EXPECT_TRUE(quad->PushMetadata(Slot("TEXTURE_DIFFUSE"), solid({grey, grey, grey})));
    if (bump) {
      EXPECT_TRUE(quad->PushMetadata(Slot("TEXTURE_BUMP"), solid(*bump)));
    }
    EXPECT_TRUE(quad->CreateResource());
    if (degrees != 0.0f)
      quad->GetHostNode()->GetTransform()->SetLocalRotation(glm::angleAxis(degrees * kPi / 180.0f, axis));
    return quad;
  }

  std::shared_ptr<tamrixcore::LightComponent> Light(tamrixcore::LightType type, vector3 colour,
                                                    vector3 direction = vector3(0, 0, -1)) {
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto light =
        std::static_pointer_cast<tamrixcore::LightComponent>(node->CreateComponent(tamrixcore::CT_LIGHT));
    light->SetLightType(type);
    light->SetColor(colour);
    light->SetLocalDirection(direction);
    return light;
  }

  // Six one-colour faces read from files, set as the global SKY_BOX, and ENV_SCALE.
  void SkyBox(float scale) {
    auto cube = std::make_shared<tamrixcore::TextureEntity>();
    for (int i = 0; i < 6; ++i) {
      gpu::Image face{4, 4, 4, std::vector<std::uint8_t>(64)};
      for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 4; ++c) face.pixels[p * 4 + c] = c < 3 ? kSky[i][c] : 255;
      const std::string file = dir_ / ("sky" + std::to_string(i) + ".png");
      ASSERT_TRUE(gpu::WritePng(file, face));
      cube->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
          static_cast<tamrixcore::TextureType>(tamrixcore::TT_TEXTURECUBE_FRONT + i), tamrixcore::TU_STATIC,
          tamrixcore::PF_AUTO, 1, false, 0, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
          tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, file));
    }
    cube->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    ASSERT_TRUE(cube->CreateResource());
    ASSERT_EQ(cube->GetTextureType(), tamrixcore::TT_TEXTURECUBE);
    engine_.GetMaterialSystem().SetGlobalParameter(Slot("SKY_BOX"), value::Value(cube));
    engine_.GetMaterialSystem().SetGlobalParameter(Slot("ENV_SCALE"), value::Value(maths::vector1{scale}));
  }

  vector3 Centre() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    if (!image) return vector3(-1.0f);
    const std::uint8_t* p = image->at(kSize / 2, kSize / 2);
    return vector3(p[0], p[1], p[2]);
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  glimmora::testing::TempDir dir_;
};

void ExpectColour(const vector3& got, const vector3& want, const std::string& what) {
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], std::min(want[c], 1.0f) * 255.0f, kTolerance) << what << ", channel " << c;
}

TEST_F(HeadLighting, APatchIsLitByTheScenesDirectionalAndAmbientLights) {
  const vector3 ambient(0.2f, 0.1f, 0.3f), colour(0.6f, 0.7f, 0.5f);
  const float diffuse = 128.0f / 255.0f;
  struct Case {
    const char* what;
    vector3 shines;     // the light's local direction
    float nodeDegrees;  // its node turned about x
    float facing;       // the predicted dot(n, l), clamped
  };
  const Case cases[] = {
      {"facing the light", {0, 0, -1}, 0.0f, 1.0f},
      {"away from the light", {0, 0, 1}, 0.0f, 0.0f},
      {"at 60 degrees", {0, std::sin(kPi / 3), -std::cos(kPi / 3)}, 0.0f, 0.5f},
      // The light's node turned by 90 degrees about x turns (0, 1, 0) into (0, 0, 1): away.
      {"turned away by its node", {0, 1, 0}, 90.0f, 0.0f},
      // ... and by -90 degrees into (0, 0, -1): facing.
      {"turned towards by its node", {0, 1, 0}, -90.0f, 1.0f},
  };
  Patch(128);
  Light(tamrixcore::LT_AMBIENT, ambient);
  auto light = Light(tamrixcore::LT_DIRECTIONAL, colour);
  for (const Case& c : cases) {
    light->SetLocalDirection(c.shines);
    light->GetHostNode()->GetTransform()->SetLocalRotation(
        glm::angleAxis(c.nodeDegrees * kPi / 180.0f, vector3(1, 0, 0)));
    ExpectColour(Centre(), diffuse * (ambient + colour * c.facing), c.what);
  }
  // Without lights the patch is black; a second ambient light adds to the first.
  light->SetActive(false);
  ExpectColour(Centre(), diffuse * ambient, "the directional light inactive");
  Light(tamrixcore::LT_AMBIENT, vector3(0.1f));
  ExpectColour(Centre(), diffuse * (ambient + vector3(0.1f)), "two ambient lights");
}

TEST_F(HeadLighting, LightsOfAnotherSceneOrResourceTypeDoNotLight) {
  Patch(255);
  auto other = engine_.GetSceneManager().CreateScene("elsewhere");
  tamrixcore::NodePtr node = other->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  std::static_pointer_cast<tamrixcore::LightComponent>(node->CreateComponent(tamrixcore::CT_LIGHT))
      ->SetLightType(tamrixcore::LT_AMBIENT);
  auto typed = Light(tamrixcore::LT_AMBIENT, vector3(1.0f));
  typed->SetResourceType(7);
  ExpectColour(Centre(), vector3(0.0f), "an editor feature's light and another scene's");
  typed->SetResourceType(0);
  ExpectColour(Centre(), vector3(1.0f), "the same light of the camera's type");
}

TEST_F(HeadLighting, TheNormalMapBendsTheSurfaceAlongTheTexture) {
  // A normal map of (0.6, 0, 0.8): tilted along u (+x on the patch). A light towards (0.6, 0, 0.8)
  // meets it head on; towards (0, 0, 1) at 0.8; the patch's own normal would give 0.8 and 1.
  const float diffuse = 1.0f;
  const std::array<std::uint8_t, 3> tilted = {204, 128, 230};
  const vector3 n = glm::normalize(vector3(204, 128, 230) / 127.5f - 1.0f);
  struct Case {
    const char* what;
    vector3 towards;
  };
  const Case cases[] = {{"towards +x and +z", {0.6f, 0.0f, 0.8f}},
                        {"towards +z", {0.0f, 0.0f, 1.0f}},
                        {"towards -x and +z", {-0.6f, 0.0f, 0.8f}}};
  Patch(255, tilted);
  auto light = Light(tamrixcore::LT_DIRECTIONAL, vector3(0.9f));
  for (const Case& c : cases) {
    light->SetLocalDirection(-c.towards);
    ExpectColour(Centre(), vector3(diffuse * 0.9f * std::max(glm::dot(n, c.towards), 0.0f)), c.what);
  }
}

TEST_F(HeadLighting, TheSkyBoxIsReflectedByEnvScale) {
  const vector3 ambient(0.3f);
  const float diffuse = 128.0f / 255.0f;
  Light(tamrixcore::LT_AMBIENT, ambient);
  struct Case {
    const char* what;
    vector3 axis;
    float degrees;  // the patch turned
    float scale;
    Face face;  // the face the reflection of the view meets
  };
  // Turned by 30 degrees the normal leans 30 degrees, the reflection 60: it meets a side face.
  const Case cases[] = {
      {"no reflection", {0, 1, 0}, 0.0f, 0.0f, kFront},
      {"facing the camera", {0, 1, 0}, 0.0f, 0.5f, kFront},
      {"a stronger reflection", {0, 1, 0}, 0.0f, 1.0f, kFront},
      {"turned right", {0, 1, 0}, 30.0f, 0.5f, kRight},
      {"turned left", {0, 1, 0}, -30.0f, 0.5f, kLeft},
      {"turned up", {1, 0, 0}, -30.0f, 0.5f, kTop},
      {"turned down", {1, 0, 0}, 30.0f, 0.5f, kBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto quad = Patch(128, std::nullopt, c.axis, c.degrees);
    SkyBox(c.scale);
    ExpectColour(Centre(), diffuse * ambient + c.scale * Rgb(kSky[c.face]), c.what);
    scene_->DeleteNode(quad->GetHostNode());
  }
  // The sky box's slot erased: nothing is reflected.
  auto quad = Patch(128);
  engine_.GetMaterialSystem().EraseGlobalParameter(Slot("SKY_BOX"));
  ExpectColour(Centre(), diffuse * ambient, "the sky box erased");
}

}  // namespace
}  // namespace glimmora::gpu_engine
