// "SetTexQuad" drawn on the GPU: the quad it gives a render covers the pixels its position and pixel
// size name at the render resolution, and nothing else. At 180 x 320, position (0.1, 0.9) and
// 18 x 32 pixels (the proportions of 72 x 128 at 720 x 1280), the top-left corner lies at pixel column
// 0.1 x 180 = 18 and row (1 - 0.9) x 320 = 32 from the top, so the quad covers columns 18 to 35 and
// rows 32 to 63.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "nodes_support/graph_description.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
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

  graph = blueprint::BluePrint::Make();
  graph->rawset("Node", Value(render->GetHostNode()));
  GraphDescription d;
  d.nodes = {{"start", "bluecore.bluenodes.event.start"},
             {"quad",
              "bluecore.bluenodes.tamrixengine.componet.render.settextquad",
              {{2, Value(maths::vector2(0.1f, 0.9f))}, {3, value::Int(18)}, {4, value::Int(32)}}}};
  d.links = {Exec("start", 1, "quad")};
  blueprint::testing::BuildGraph(*graph, d);
  graph->Awake();
  ASSERT_TRUE(graph->CompileCode()) << graph->GetErrorMessage().value_or("");
  graph->Run();
  graph->Start();

  engine.GetFramework().Draw();
  ASSERT_TRUE(gpu->LastFrameDrawn());
  const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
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

}  // namespace
}  // namespace glimmora::camera
