// Meshes drawn for real: a lit box mesh through a camera covers the box's region with the shade its
// facing gives; a skinned box read back at two key frames differs where its upper joint bends.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "../nodes/node_fixture.h"
#include "meshimport/gltf_import.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render/model/model_node.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/mesh_node.h"
#include "testing/engine_scene.h"
#include "testing/gltf_writer.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/model_assets.h"

namespace glimmora::render {
namespace {

constexpr int kSize = 32;
constexpr int kSequence = 40;

struct GpuInstalled {
  explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
  ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

class MeshDrawing : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    device = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "mesh pixels");
    installed = std::make_unique<GpuInstalled>(*device);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
    ASSERT_TRUE(testing::WriteModelFiles(folder.path().string()));
    target = testing::EngineTarget(kSize, kSize);
    camera = std::make_unique<CameraNode>(maths::vector2(kSize, kSize));
    camera->CreateOrthographiProjection(0.1f, 10.0f);
    camera->AttachRenderTarget(target);
    camera->SetSequence(kSequence);
    camera->SetClearColor({1, 0, 1, 1});
    camera->Activate();
  }
  void TearDown() override {
    if (camera) camera->Destroy();
    installed.reset();
    NodeTest::TearDown();
  }
  gpu::Image Frame() {
    engine.GetFramework().Draw();
    EXPECT_TRUE(installed->gpu->LastFrameDrawn());
    auto image = device->ReadPixels(installed->gpu->TargetOf(*target));
    return image.value_or(gpu::Image{});
  }
  // In the camera's queue, three units in front of it, halved: the box covers x in [-0.25, 0.25]
  // and y in [-0.5, 0.5] of the view's [-1, 1].
  template <class Node>
  static void Place(Node& node) {
    node.SetSequence(kSequence);
    node.SetLocalPosition(0, 0, -3);
    node.SetLocalScale(0.5f, 0.5f, 0.5f);
  }
  // The model drawn as it is, then posed at the frame and drawn again.
  std::pair<gpu::Image, gpu::Image> FirstAndAt(ModelNode& model, double frame) {
    gpu::Image first = Frame();
    model.Reset(frame);
    model.UpdateAnimation(0);
    return {std::move(first), Frame()};
  }
  static bool Background(const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  }

  gpu::GlesDevice* device = nullptr;
  std::unique_ptr<GpuInstalled> installed;
  tamrixcore::RenderTargetPtr target;
  std::unique_ptr<CameraNode> camera;
};

TEST_F(MeshDrawing, LitBoxCoversItsRegionWithTheShadeOfItsFacing) {
  // The view spans [-1, 1]: the box, halved, covers x in [-0.25, 0.25] and y in [-0.5, 0.5].
  struct Case {
    const char* name;
    std::optional<maths::vector3> light;  // towards the light; the material's own when none
    int shade;                            // white under it: ambient 0.35 plus 0.65 n.l
  } cases[] = {{"light from the front", std::nullopt, 232},
               {"light from the side", maths::vector3(1, 0, 0.2f), 122}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshNode box;
    box.PushTextureMetadata(Slot("TEXTURE_DIFFUSE"), folder / "white.png");
    ASSERT_TRUE(box.CreateResource(folder / "box.mesh", "comm:documents/material/nl_simple.material"));
    Place(box);
    if (c.light) box.SetParameter(Slot("LIGHT_DIRECTION"), value::Value(*c.light));
    const gpu::Image image = Frame();
    ASSERT_EQ(image.width, kSize);
    int covered = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool inside = x >= 12 && x < 20 && y >= 8 && y < 24;
        if (!inside) {
          EXPECT_TRUE(Background(image, x, y)) << x << "," << y << " " << testing::PixelText(image, x, y);
          continue;
        }
        ++covered;
        EXPECT_NEAR(image.at(x, y)[0], c.shade, 3) << x << "," << y;
        EXPECT_EQ(image.at(x, y)[0], image.at(x, y)[2]) << "a grey shade";
      }
    }
    EXPECT_EQ(covered, 8 * 16);
    box.Destroy();
  }
}

TEST_F(MeshDrawing, SkinnedBoxDiffersWhereItsJointBendsBetweenTwoKeyFrames) {
  // The upper half follows "tip", which turns by 90 degrees about z over the clip: at the last
  // frame the upper half lies to the left of the lower one. Both skinning kinds agree on a turn.
  for (bool hasScale : {false, true}) {
    SCOPED_TRACE(hasScale ? "matrix skinning" : "dual-quaternion skinning");
    const std::string root = folder / (hasScale ? "matrix" : "dual");
    std::filesystem::create_directories(root);
    for (const char* name : {"box_skinned.mesh", "box.skeleton", "bend.animation", "white.png"})
      std::filesystem::copy_file(folder / name, root + "/" + name);
    folder.Write(std::string(hasScale ? "matrix" : "dual") + "/config.json",
                 std::string(R"({"meshes": [{"name": "box_skinned.mesh", "animation": "bend.animation",
          "skeleton": "box.skeleton", "framecount": 60, "maxbonecnt": 60, "hasscale": )") +
                     (hasScale ? "true" : "false") + R"(,
          "material": {"pbrmetallicroughness": {"basecolortexture": {"path": "white.png"}}},
          "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}}]})");
    ModelNode model;
    ASSERT_TRUE(model.CreateResource(root));
    Place(model);
    ASSERT_EQ(model.skincoms.size(), 1u);
    EXPECT_EQ(model.skincoms[0]->HasScale, hasScale);

    const auto [first, last] = FirstAndAt(model, 59);
    ASSERT_EQ(first.width, kSize);
    ASSERT_EQ(last.width, kSize);
    EXPECT_FALSE(Background(first, 16, 10)) << "the upper half stands up at frame 0";
    EXPECT_TRUE(Background(last, 16, 10)) << "and has turned away at the last frame";
    EXPECT_TRUE(Background(first, 9, 15)) << "nothing lies left of the box at frame 0";
    EXPECT_FALSE(Background(last, 9, 15)) << "the turned upper half does at the last frame";
    EXPECT_FALSE(Background(first, 16, 22));
    EXPECT_FALSE(Background(last, 16, 22)) << "the lower half stays where it was";
    model.Destroy();
  }
}

TEST_F(MeshDrawing, ImportedGltfModelPlaysItsAnimationThroughItsSharedSkeleton) {
  // The glTF box, imported, is a version 2 model folder: one skeleton shared by the mesh, the
  // animation on it, and 30 frames a second.
  ASSERT_TRUE(testing::WriteGltf(testing::SkinnedBoxAsset(), folder / "box.gltf"));
  meshimport::ImportReport report;
  std::string error;
  ASSERT_TRUE(meshimport::ImportGltf(folder / "box.gltf", folder / "imported", report, error)) << error;
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(folder / "imported"));
  ASSERT_TRUE(model.skeletonNode);
  EXPECT_EQ(model.GetFrameCount(), 31);
  Place(model);
  const auto [first, last] = FirstAndAt(model, 30);
  ASSERT_EQ(first.width, kSize);
  ASSERT_EQ(last.width, kSize);
  EXPECT_FALSE(Background(first, 16, 10));
  EXPECT_TRUE(Background(last, 16, 10));
  EXPECT_FALSE(Background(last, 9, 15));
  model.Destroy();
}

TEST_F(MeshDrawing, EveryModelMaterialCompilesAndTheOutlineDrawsAroundTheMesh) {
  int compiled = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(GLIMMORA_RESOURCE_DIR) + "/documents/material")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("nl_", 0) != 0 && name.rfind("pbr", 0) != 0) continue;
    SCOPED_TRACE(name);
    gpu::MaterialHandle material = device->CreateMaterialFromFile("comm:documents/material/" + name);
    EXPECT_TRUE(material);
    device->DestroyMaterial(material);
    ++compiled;
  }
  // Simple, simple without a texture, metallic-roughness, reflection and its extra lighting, outline,
  // the skinned outline; the skinned kinds.
  EXPECT_EQ(compiled, 7 + 32);

  // The outline pass draws the back faces of the box pushed out along their normals by EDGE_WIDTH
  // (MIN_WIDTH at the same value: no thinning with distance), in its own colour: turned by 45
  // degrees, the pushed back faces stand out beside the box's silhouette (x in 10.3 .. 21.7).
  auto record = value::Table::Make();
  record->rawset("material", value::Value("comm:documents/material/nl_outline.material"));
  record->rawset("color",
                 value::Value(value::Table::List({value::Value::number(0), value::Value::number(0),
                                                  value::Value::number(1), value::Value::number(1)})));
  record->rawset("width", value::Value::number(0.5));
  record->rawset("minwidth", value::Value::number(0.5));
  MeshNode box;
  box.PushTextureMetadata(Slot("TEXTURE_DIFFUSE"), folder / "white.png");
  ASSERT_TRUE(box.CreateResource(folder / "box.mesh", "comm:documents/material/nl_simple.material", "", "", 0,
                                 0, tamrixcore::MU_STATIC,
                                 OutlineDescription::FromValue(value::Value(record))));
  Place(box);
  box.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), maths::vector3(0, 1, 0)));
  const gpu::Image image = Frame();
  ASSERT_EQ(image.width, kSize);
  auto blue = [&](int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
  };
  EXPECT_FALSE(blue(16, 16)) << "the lit box lies in front of its outline";
  EXPECT_EQ(image.at(16, 16)[0], image.at(16, 16)[2]);
  EXPECT_TRUE(blue(8, 16) || blue(9, 16))
      << testing::PixelText(image, 8, 16) << testing::PixelText(image, 9, 16);
  EXPECT_TRUE(blue(23, 16) || blue(22, 16))
      << testing::PixelText(image, 23, 16) << testing::PixelText(image, 22, 16);
  box.Destroy();
}

}  // namespace
}  // namespace glimmora::render
