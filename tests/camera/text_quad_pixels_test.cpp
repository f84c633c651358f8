// "SetTexQuad" drawn on the GPU: the quad it gives a render covers the pixels its position and pixel
// size name at the render resolution, and nothing else. At 180 x 320, position (0.1, 0.9) and
// 18 x 32 pixels (the proportions of 72 x 128 at 720 x 1280), the top-left corner lies at pixel column
// 0.1 x 180 = 18 and row (1 - 0.9) x 320 = 32 from the top, so the quad covers columns 18 to 35 and
// rows 32 to 63.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using value::Value;

constexpr int kWidth = 180, kHeight = 320;

class TextQuadPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels of SetTexQuad");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kWidth, kHeight}));
    scene = engine.GetSceneManager().CreateScene("text quad");
    target = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    auto camera = ::glimmora::testing::OrthoCamera(scene, "camera", 0, false, target);
    camera->SetClearColor(maths::Color(0, 0, 1, 1));
  }
  void TearDown() override {
    if (!gpu) return;
    if (graph && graph->isrunning) graph->Stop();
    engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // A fresh graph on the render's node whose start step runs the render node of `file` with the
  // literals; then a frame is drawn and read back.
  gpu::Image RunAndDraw(const tamrixcore::RenderPtr& render, const std::string& file,
                        std::map<std::int64_t, Value> literals) {
    if (graph && graph->isrunning) graph->Stop();
    graph = blueprint::BluePrint::Make();
    graph->rawset("Node", Value(render->GetHostNode()));
    GraphDescription d;
    d.nodes = {{"start", "bluecore.bluenodes.event.start"},
               {"node", "bluecore.bluenodes.tamrixengine.componet.render." + file, std::move(literals)}};
    d.links = {Exec("start", 1, "node")};
    blueprint::testing::BuildGraph(*graph, d);
    graph->Awake();
    EXPECT_TRUE(graph->CompileCode()) << graph->GetErrorMessage().value_or("");
    graph->Run();
    graph->Start();
    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }

  tamrixcore::Engine& engine = runtime::Current().Get<tamrixcore::Engine>();
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr scene;
  tamrixcore::RenderTargetPtr target;
  std::shared_ptr<blueprint::BluePrint> graph;
};

TEST_F(TextQuadPixels, TheQuadCoversThePixelsItsPositionAndSizeName) {
  // A red render over the whole view until the node gives it its quad.
  tamrixcore::RenderPtr render = ::glimmora::testing::QuadRender(scene, ::glimmora::testing::kFlat);
  ASSERT_TRUE(render->CreateResource());
  render->SetParameter("FLAT_COLOR", Value(maths::vector4(1, 0, 0, 1)));

  const gpu::Image image =
      RunAndDraw(render, "settextquad",
                 {{2, Value(maths::vector2(0.1f, 0.9f))}, {3, value::Int(18)}, {4, value::Int(32)}});
  ASSERT_EQ(image.width, kWidth);
  const std::string red = "(255, 0, 0, 255)", blue = "(0, 0, 255, 255)";
  int covered = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 18 && x <= 35 && y >= 32 && y <= 63;
      const std::string pixel = ::glimmora::testing::PixelText(image, x, y);
      if (inside && pixel == red) ++covered;
      if (!inside && pixel != blue) ++stray;
    }
  EXPECT_EQ(covered, 18 * 32) << "every pixel of the quad";
  EXPECT_EQ(stray, 0) << "and none outside it";
}

// A render whose mesh has three-component positions and a vertex colour (as a mesh file gives them):
// the quad takes the positions' three components and keeps the mesh's colour on every corner.
TEST_F(TextQuadPixels, TheQuadFitsAMeshOfThreeComponentPositionsAndKeepsItsColour) {
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  ASSERT_TRUE(
      vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3));
  ASSERT_TRUE(
      vertices->SetVertexType(tamrixcore::ATTRIBUTE_COLOR0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4));
  for (const maths::vector2& corner :
       {maths::vector2(-1, -1), maths::vector2(1, -1), maths::vector2(-1, 1)}) {
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, Value(maths::vector3(corner, 0.0f)));
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_COLOR0, Value(maths::vector4(0, 1, 0, 1)));
  }
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(::glimmora::testing::kFlat));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, tamrixcore::ReferenceVertexMetadata(tamrixcore::MU_DYNAMIC, vertices)));
  ASSERT_TRUE(render->CreateResource());

  corelib::LogCapture log;
  const gpu::Image image =
      RunAndDraw(render, "settextquad",
                 {{2, Value(maths::vector2(0.1f, 0.9f))}, {3, value::Int(18)}, {4, value::Int(32)}});
  ASSERT_EQ(image.width, kWidth);
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "no error";
  const std::string green = "(0, 255, 0, 255)", blue = "(0, 0, 255, 255)";
  int covered = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 18 && x <= 35 && y >= 32 && y <= 63;
      const std::string pixel = ::glimmora::testing::PixelText(image, x, y);
      if (inside && pixel == green) ++covered;
      if (!inside && pixel != blue) ++stray;
    }
  EXPECT_EQ(covered, 18 * 32) << "every pixel of the quad, in the mesh's colour";
  EXPECT_EQ(stray, 0) << "and none outside it";
}

// A picture of four coloured quarters, its top row first: red top-left, green top-right, blue
// bottom-left, white bottom-right.
gpu::Image Quarters(int size) {
  gpu::Image image = gpu::MakeImage(size, size, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2, bottom = y >= size / 2;
      const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(!bottom && !right ? 255
                                                             : bottom && right ? 255
                                                                               : 0),
                                   static_cast<std::uint8_t>(!bottom && right  ? 255
                                                             : bottom && right ? 255
                                                                               : 0),
                                   static_cast<std::uint8_t>(bottom ? 255 : 0)};
      std::uint8_t* p = image.at(x, y);
      p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
    }
  return image;
}

TEST_F(TextQuadPixels, SetQuad2dUVShowsThePartOfTheTextureItsCornersSample) {
  // The corners' coordinates count v upward from the picture's bottom: a square inside (0, 0) to
  // (0.5, 0.5) lies in its bottom-left quarter (blue), which then fills the whole view; with the
  // defaults the whole picture shows upright.
  tamrixcore::RenderPtr render = ::glimmora::testing::QuadRender(scene, ::glimmora::testing::kBlit);
  const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  ASSERT_TRUE(render->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(
                                             maths::vector2(64, 64), Quarters(64).pixels)));
  ASSERT_TRUE(render->CreateResource());
  struct Case {
    std::map<std::int64_t, Value> corners;
    std::string topLeft, topRight, bottomLeft, bottomRight;  // colours near the view's corners
  };
  const std::string red = "(255, 0, 0, 255)", green = "(0, 255, 0, 255)", blue = "(0, 0, 255, 255)",
                    white = "(255, 255, 255, 255)";
  const Case cases[] = {
      {{}, red, green, blue, white},
      {{{2, Value(maths::vector2(0.0f, 0.0f))},
        {3, Value(maths::vector2(0.0f, 0.5f))},
        {4, Value(maths::vector2(0.5f, 0.0f))},
        {5, Value(maths::vector2(0.5f, 0.5f))}},
       blue,
       blue,
       blue,
       blue},
      // A mirror: left and right swapped.
      {{{2, Value(maths::vector2(1.0f, 0.0f))},
        {3, Value(maths::vector2(1.0f, 1.0f))},
        {4, Value(maths::vector2(0.0f, 0.0f))},
        {5, Value(maths::vector2(0.0f, 1.0f))}},
       green,
       red,
       white,
       blue},
  };
  for (const Case& c : cases) {  // the second and third runs change the kept quad in place
    const gpu::Image image = RunAndDraw(render, "set_quad2d_uv", c.corners);
    ASSERT_EQ(image.width, kWidth);
    using ::glimmora::testing::PixelText;
    // Ten pixels in from each corner: clear of the blending along the view's edges.
    EXPECT_EQ(PixelText(image, 10, 10), c.topLeft);
    EXPECT_EQ(PixelText(image, kWidth - 11, 10), c.topRight);
    EXPECT_EQ(PixelText(image, 10, kHeight - 11), c.bottomLeft);
    EXPECT_EQ(PixelText(image, kWidth - 11, kHeight - 11), c.bottomRight);
  }
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 4u);
}

}  // namespace
}  // namespace glimmora::camera
