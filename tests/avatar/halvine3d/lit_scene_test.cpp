// The avatar's surroundings drawn end to end on the GPU device: a package's cube-map Background seen
// in a mirror-like patch, and the ground under the lights of EnvironmentConfig as the pose-driving
// entry sets them (new(camera, distance), AmbientLight 0.08, DirectionLight (1, -0.8, -1)
// normalised, white).
//
// Mirror: the avatar head material with a black diffuse colour and ENV_SCALE 1 shows the sky where
// the view (0, 0, -1) reflects off the patch's normal: facing the camera it meets the front face,
// turned 30 degrees about y (x) the reflection leans 60 degrees and meets a side face.
//
// Shadow: a white ground box (top at y = 0) and a white box of half side 0.25 centred at height 1,
// drawn with the lit material (colour = ambient + light * max(n.l, 0) * shadow), seen from straight
// above by an orthographic camera (world x to the right, world -z up, 4 units across). Each corner p
// of the box falls on the ground at p + d * p.y / -d.y; the shadow is the convex hull of the eight.
//
// Garment: the package fixture's quad dressed by the material manager as a garment of a family
// (its red texel of 200) and laid flat as the ground under the same box. Under the scene's lights it
// shows 200 * (ambient + n.l) in the light and 200 * ambient in the box's shadow, n = +y.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/environment_config.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
using maths::vector2;
using maths::vector3;

constexpr float kPi = 3.14159265358979f;
constexpr const char* kLit = "comm:documents/material/litshadow.material";
constexpr const char* kHead = "comm:documents/material/avatarhead.material";
const vector3 kShines = glm::normalize(vector3(1.0f, -0.8f, -1.0f));
constexpr float kAmbient = 0.08f;

class LitSceneTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 128;
  static constexpr float kSpan = 4.0f;

  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the lit scene is");
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
    sceneName_ = render::DefaultSceneName();
    render::SetDefaultSceneName("litScene");
    scene_ = render::GetDefaultScene();
    target_ = glimmora::testing::EngineTarget(kSize, kSize);
    camera_ = std::make_shared<render::CameraNode>(vector2(kSize, kSize));
    camera_->AttachRenderTarget(target_);
    camera_->SetClearColor({0, 0, 0, 1});
    camera_->Activate();
  }
  void TearDown() override {
    if (!device_) return;
    nodes_.clear();
    camera_.reset();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    render::SetDefaultSceneName(sceneName_);
  }

  gpu::Image Frame() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    return device_->ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{});
  }
  int Slot(const char* name) {
    return engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
  }

  // A box of the lit material: 36 vertices with their faces' normals.
  std::shared_ptr<render::RenderNode> Box(vector3 half, vector3 centre) {
    auto vertices = std::make_shared<tamrixcore::VertexStream>();
    vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
    vertices->SetVertexType(tamrixcore::ATTRIBUTE_NORMAL, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {-1.0f, 1.0f}) {
        vector3 n(0.0f);
        n[axis] = side;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
          vector3 p = n;
          p[u] = c[0];
          p[v] = c[1];
          p *= half;
          vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{p.x, p.y, p.z});
          vertices->PushVertexData(tamrixcore::ATTRIBUTE_NORMAL, std::vector<float>{n.x, n.y, n.z});
        }
      }
    auto box = std::make_shared<render::RenderNode>();
    box->CreateResource(kLit, tamrixcore::RM_TRIANGLES, vertices);
    box->SetCull(false);
    box->SetLocalPosition(centre);
    nodes_.push_back(box);
    return box;
  }

  // The camera straight above the origin, looking down.
  void LookDown() {
    camera_->CreateOrthographiProjection(kSpan, kSpan, 0.1f, 20.0f);
    camera_->LookAt({0, 5, 0}, {0, 0, 0}, {0, 0, -1});
    camera_->Recalculate();
  }
  void Lights(std::optional<float> distance) {
    environment_ = std::make_unique<EnvironmentConfig>(camera_, distance);
    environment_->AmbientLight(vector3(kAmbient));
    environment_->DirectionLight(kShines, vector3(1.0f));
  }

  // The fixture quad (x in [-0.1, 0.1], y in [0.9, 1.1], facing +z) dressed from the Material and
  // laid flat: scaled 20 times, turned -90 degrees about x (facing +y) and moved back over the
  // origin, it covers the view at height 0. It only receives: the box alone casts.
  MeshNodePtr Garment(const std::string& material, const std::string& itemType) {
    auto node = std::make_shared<MeshNode>();
    node->SetMeshPath(std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/head.mesh", tamrixcore::MU_DYNAMIC);
    runtime_.Get<Receivers>().Find<MaterialManager>()->AssignMaterial(
        PayloadList({value::Value(node),
                     runtime_.Get<core::OrvelJson>().LoadJsonString(std::string_view(material)), itemType}));
    EXPECT_TRUE(node->CreateResource());
    node->SetShadowCaster(false);
    node->SetLocalScale(20.0f, 20.0f, 20.0f);
    node->SetLocalRotation(glm::angleAxis(-kPi / 2, vector3(1, 0, 0)));
    node->SetLocalPosition(0.0f, 0.0f, 20.0f);
    nodes_.push_back(node);
    return node;
  }

  static float Column(float x) { return (x + kSpan / 2) / kSpan * kSize; }
  static float Row(float z) { return (z + kSpan / 2) / kSpan * kSize; }
  static float LitGround() { return kAmbient + glm::dot(vector3(0, 1, 0), -kShines); }

  gpu::GlesDevice* device_ = nullptr;
  runtime::Runtime& runtime_ = runtime::Current();
  tamrixcore::Engine& engine_ = runtime_.Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::string sceneName_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
  std::unique_ptr<EnvironmentConfig> environment_;
  std::vector<std::shared_ptr<render::RenderNode>> nodes_;
  glimmora::testing::TempDir dir_;
};

// The package fixture's folder as the resource path ("ress:") while it lives; the previous one after.
class FixturePackage {
 public:
  explicit FixturePackage(corelib::IFileSystem& files) : files_(files), previous_(files.GetResourcePath()) {
    files_.SetResourcePath(std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/");
  }
  ~FixturePackage() { files_.SetResourcePath(previous_); }
  FixturePackage(const FixturePackage&) = delete;
  FixturePackage& operator=(const FixturePackage&) = delete;

 private:
  corelib::IFileSystem& files_;
  std::string previous_;
};

// The shadow's outline: the convex hull (x, z) of the box's corners dropped along the light.
std::vector<vector2> ShadowHull(vector3 half, vector3 centre) {
  std::vector<vector2> points;
  for (int i = 0; i < 8; ++i) {
    const vector3 p = centre + half * vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const vector3 g = p + kShines * (p.y / -kShines.y);
    points.emplace_back(g.x, g.z);
  }
  std::sort(points.begin(), points.end(),
            [](vector2 a, vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](vector2 o, vector2 a, vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<vector2> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t start = hull.size();
    for (const vector2& p : points) {
      while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
      hull.push_back(p);
    }
    hull.pop_back();
    std::reverse(points.begin(), points.end());
  }
  return hull;  // counter-clockwise in (x, z)
}

// Signed distance of a point to the convex polygon's outline: negative inside.
float SignedDistance(const std::vector<vector2>& hull, vector2 p) {
  float inside = -1e9f, outside = 1e9f;
  bool in = true;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const vector2 e = b - a;
    const float side = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / glm::length(e);
    if (side < 0) in = false;
    inside = std::max(inside, -side);
    const float t = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
    outside = std::min(outside, glm::length(p - (a + e * t)));
  }
  return in ? inside : outside;
}

TEST_F(LitSceneTest, TheBoxsShadowLiesWhereItsCornersFallAlongTheLight) {
  LookDown();
  Lights(10.0f);
  const vector3 half(0.25f), centre(0, 1, 0);
  Box(vector3(2.0f, 0.05f, 2.0f), vector3(0, -0.05f, 0));
  Box(half, centre);
  const gpu::Image frame = Frame();
  ASSERT_EQ(frame.width, kSize);
  const std::vector<vector2> hull = ShadowHull(half, centre);
  const float pixel = kSpan / kSize;
  int dark = 0, predicted = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const vector2 world((x + 0.5f) * pixel - kSpan / 2, (y + 0.5f) * pixel - kSpan / 2);
      if (std::abs(world.x) <= half.x && std::abs(world.y) <= half.z) continue;  // the box's own top
      const float grey = frame.at(x, y)[1] / 255.0f;
      const bool shadowed = grey < (kAmbient + LitGround()) / 2;
      const float distance = SignedDistance(hull, world) / pixel;
      dark += shadowed;
      predicted += distance < 0;
      if (shadowed != (distance < 0)) {
        EXPECT_LE(std::abs(distance), 2.0f) << "pixel " << x << ", " << y << (shadowed ? " dark" : " lit");
      }
      if (std::abs(distance) > 2.0f) {
        EXPECT_NEAR(grey, distance < 0 ? kAmbient : LitGround(), 3.0f / 255) << "pixel " << x << ", " << y;
      }
    }
  EXPECT_GT(predicted, 300);
  EXPECT_NEAR(dark, predicted, predicted * 0.1);
}

TEST_F(LitSceneTest, NothingDarkensBeyondTheMaximumShadowDistanceOrWithShadowsOff) {
  const struct {
    const char* name;
    std::optional<float> distance;
    bool disable;
  } cases[] = {{"the default distance of 1", std::nullopt, false},
               {"a distance of 3", 3.0f, false},
               {"shadows off", 10.0f, true}};
  LookDown();
  Box(vector3(2.0f, 0.05f, 2.0f), vector3(0, -0.05f, 0));
  Box(vector3(0.25f), vector3(0, 1, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lights(c.distance);
    if (c.disable) environment_->DisableShadow();
    const gpu::Image frame = Frame();
    ASSERT_EQ(frame.width, kSize);
    int dark = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) dark += frame.at(x, y)[1] < 255 * (kAmbient + LitGround()) / 2;
    EXPECT_EQ(dark, 0);
    environment_->EnableShadow();
    if (c.disable) {
      EXPECT_LT(Frame().at(static_cast<int>(Column(1.25f)), static_cast<int>(Row(-1.25f)))[1],
                255 * (kAmbient + LitGround()) / 2)
          << "on again";
    }
  }
}

// The garment families that shade with the plain diffuse light, each through its own material file.
TEST_F(LitSceneTest, AGarmentShowsTheLitAndTheShadowedValueWhereTheGeometryPredicts) {
  const struct {
    const char* name;
    const char* material;
    const char* itemType;
  } cases[] = {
      {"default", R"({"Type": "Default", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]})",
       "Top"},
      {"standard skirt",
       R"({"Type": "Standard", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]})", "skirt"},
  };
  const FixturePackage package(runtime_.Get<corelib::IFileSystem>());
  LookDown();
  Lights(10.0f);
  const vector3 half(0.25f), centre(0, 1, 0);
  Box(half, centre);
  const std::vector<vector2> hull = ShadowHull(half, centre);
  const float pixel = kSpan / kSize;
  const float lit = 200.0f * LitGround(), shadowed = 200.0f * kAmbient;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshNodePtr garment = Garment(c.material, c.itemType);
    const gpu::Image frame = Frame();
    ASSERT_EQ(frame.width, kSize);
    int dark = 0, predicted = 0, wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const vector2 world((x + 0.5f) * pixel - kSpan / 2, (y + 0.5f) * pixel - kSpan / 2);
        if (std::abs(world.x) <= half.x && std::abs(world.y) <= half.z) continue;  // the box's own top
        const std::uint8_t* rgb = frame.at(x, y);
        const bool isDark = rgb[0] < (lit + shadowed) / 2;
        const float distance = SignedDistance(hull, world) / pixel;
        dark += isDark;
        predicted += distance < 0;
        if (isDark != (distance < 0) && std::abs(distance) > 2.0f) ++wrong;
        if (std::abs(distance) > 2.0f && wrong < 10) {
          EXPECT_NEAR(rgb[0], distance < 0 ? shadowed : lit, 3.0) << "pixel " << x << ", " << y;
          EXPECT_NEAR(rgb[1], 0, 2.0) << "pixel " << x << ", " << y;
          EXPECT_NEAR(rgb[2], 0, 2.0) << "pixel " << x << ", " << y;
        }
      }
    EXPECT_EQ(wrong, 0) << "pixels more than 2 px from the predicted outline on its wrong side";
    EXPECT_GT(predicted, 300);
    EXPECT_NEAR(dark, predicted, predicted * 0.1);

    environment_->DisableShadow();
    const gpu::Image off = Frame();
    ASSERT_EQ(off.width, kSize);
    const int x = static_cast<int>(Column(1.25f)), y = static_cast<int>(Row(-1.25f));
    ASSERT_LT(SignedDistance(hull, {(x + 0.5f) * pixel - kSpan / 2, (y + 0.5f) * pixel - kSpan / 2}), 0.0f);
    EXPECT_NEAR(off.at(x, y)[0], lit, 3.0) << "shadows off: lit in the shadow's middle";
    environment_->EnableShadow();
    garment->SetShow(false);
  }
}

// Every family darkens its directional share in the shadow: on the flat ground under a uniform
// texture the shadow's middle matches a point far from it while shadows are off, and is darker with
// them on.
TEST_F(LitSceneTest, EveryGarmentFamilyDarkensInTheShadowAndOnlyThere) {
  const FixturePackage package(runtime_.Get<corelib::IFileSystem>());
  LookDown();
  Lights(10.0f);
  const vector3 half(0.25f), centre(0, 1, 0);
  Box(half, centre);
  const std::vector<vector2> hull = ShadowHull(half, centre);
  const int shadowX = static_cast<int>(Column(1.25f)), shadowY = static_cast<int>(Row(-1.25f));
  const int litX = static_cast<int>(Column(-1.25f)), litY = static_cast<int>(Row(1.25f));
  ASSERT_LT(SignedDistance(hull, {1.25f, -1.25f}), -0.2f);
  ASSERT_GT(SignedDistance(hull, {-1.25f, 1.25f}), 1.0f);
  for (const char* type : {"Skin", "Farbric", "Hair", "Simple", "Default", "DollEye", "Standard",
                           "Standardibl", "StandardSkin", "DollHair", "Transparent"}) {
    SCOPED_TRACE(type);
    MeshNodePtr garment = Garment(std::string(R"({"Type": ")") + type +
                                      R"(", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"},
                                                         {"Slot": "TEXTURE_ALDEBO", "Name": "skin.png"}]})",
                                  "Top");
    environment_->DisableShadow();
    const gpu::Image off = Frame();
    environment_->EnableShadow();
    const gpu::Image on = Frame();
    ASSERT_EQ(off.width, kSize);
    ASSERT_EQ(on.width, kSize);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(off.at(shadowX, shadowY)[ch], off.at(litX, litY)[ch], 3) << "shadows off, channel " << ch;
      EXPECT_NEAR(on.at(litX, litY)[ch], off.at(litX, litY)[ch], 3) << "away from the shadow, channel " << ch;
    }
    EXPECT_GT(on.at(litX, litY)[0], 60) << "the lit texture";
    EXPECT_LT(on.at(shadowX, shadowY)[0] + 30, on.at(litX, litY)[0]) << "darker in the shadow";
    garment->SetShow(false);
  }
}

TEST_F(LitSceneTest, AMirrorShowsTheFaceOfTheBackgroundsCubeMapTheViewPointsAt) {
  // One colour per face, in the order front, back, top, bottom, left, right.
  const std::array<std::array<std::uint8_t, 3>, 6> sky = {
      {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}}};
  const char* faces[] = {"front", "back", "top", "bottom", "left", "right"};
  fs::create_directories(dir_.path() / "pkg" / "sky");
  std::string texture = "{";
  for (int i = 0; i < 6; ++i) {
    gpu::Image face = gpu::MakeImage(4, 4, 4, 255);
    for (int p = 0; p < 16; ++p)
      for (int c = 0; c < 3; ++c) face.at(p % 4, p / 4)[c] = sky[i][c];
    ASSERT_TRUE(
        gpu::WritePng((dir_.path() / "pkg" / "sky" / (std::string(faces[i]) + ".png")).string(), face));
    texture += std::string(i ? ", " : "") + "\"" + faces[i] + "\": \"sky/" + faces[i] + ".png\"";
  }
  std::ofstream(dir_.path() / "pkg" / "case.json")
      << R"({"Halvine3D": {"Version": "1", "Background": {"Type": "CubMap", "Texture": )" << texture
      << "}}}}";
  ASSERT_TRUE(runtime_.Get<halvine3D>().LoadBackground((dir_.path() / "pkg" / "case.json").string()));

  camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera_->LookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  camera_->Recalculate();
  engine_.GetMaterialSystem().SetGlobalParameter(Slot("ENV_SCALE"), value::Value(maths::vector1{1.0f}));
  enum { kFront, kBack, kTop, kBottom, kLeft, kRight };
  const struct {
    const char* name;
    vector3 axis;
    float degrees;
    int face;
  } cases[] = {
      {"facing the camera", {0, 1, 0}, 0.0f, kFront}, {"turned right", {0, 1, 0}, 30.0f, kRight},
      {"turned left", {0, 1, 0}, -30.0f, kLeft},      {"turned up", {1, 0, 0}, -30.0f, kTop},
      {"turned down", {1, 0, 0}, 30.0f, kBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::RenderPtr patch = glimmora::testing::QuadRender(scene_, kHead);
    std::vector<std::uint8_t> black(16, 0);
    for (int i = 3; i < 16; i += 4) black[i] = 255;
    ASSERT_TRUE(patch->PushMetadata(
        Slot("TEXTURE_DIFFUSE"), std::make_shared<tamrixcore::TextureBufferMetadata>(vector2(2, 2), black)));
    ASSERT_TRUE(patch->CreateResource());
    patch->GetHostNode()->GetTransform()->SetLocalRotation(glm::angleAxis(c.degrees * kPi / 180.0f, c.axis));
    const gpu::Image frame = Frame();
    ASSERT_EQ(frame.width, kSize);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(frame.at(kSize / 2, kSize / 2)[ch], sky[c.face][ch], 3) << ch;
    scene_->DeleteNode(patch->GetHostNode());
  }
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
