// The engine's windows: the main window is the device's output, further windows are registered once
// each and removed by the window, and the engine's reset forgets them.
#include "platform/tamrixcore/graphic_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

TEST(GraphicSystem, WindowsAreRegisteredOnceAndRemovedByTheWindow) {
  IGraphicSystem graphics(runtime::Current());
  const RenderTargetPtr a = std::make_shared<RenderTargetEntity>();
  const RenderTargetPtr b = std::make_shared<RenderTargetEntity>();
  EXPECT_FALSE(graphics.RegisterRenderWindow(nullptr));
  EXPECT_TRUE(graphics.RegisterRenderWindow(a));
  EXPECT_FALSE(graphics.RegisterRenderWindow(a)) << "registered already";
  EXPECT_TRUE(graphics.RegisterRenderWindow(b));
  EXPECT_EQ(graphics.RenderWindows(), (std::vector<RenderTargetPtr>{a, b}));
  EXPECT_TRUE(graphics.RemoveRenderWindow(a));
  EXPECT_FALSE(graphics.RemoveRenderWindow(a)) << "removed already";
  EXPECT_FALSE(graphics.RemoveRenderWindow(nullptr));
  EXPECT_FALSE(graphics.IsRenderWindow(a));
  EXPECT_TRUE(graphics.IsRenderWindow(b));
}

TEST(GraphicSystem, TheMainWindowGivenToACameraPutsItBackOnTheDevicesOutput) {
  Engine& engine = runtime::Current().Get<Engine>();
  const ScenePtr scene = engine.GetSceneManager().CreateScene("windows");
  const auto camera =
      std::dynamic_pointer_cast<CameraComponent>(scene->GetRootNode()->CreateComponent(CT_CAMERA));
  ASSERT_TRUE(camera);
  const RenderTargetPtr window = std::make_shared<RenderTargetEntity>();
  window->PushMetadata(
      std::make_shared<RenderTargetResourceMetadata>(RT_RENDER_TARGET_2D, maths::vector2(4, 4), 7u));
  window->PushMetadata(std::make_shared<TextureResourceMetadata>(maths::vector2(4, 4), 9u));
  ASSERT_TRUE(window->CreateResource());
  camera->AttachRenderTarget(window);
  EXPECT_EQ(camera->GetAttachedRenderTarget(), window);
  camera->AttachRenderTarget(engine.GetGraphicSystem().GetMainWindow());
  EXPECT_EQ(camera->GetAttachedRenderTarget(), nullptr) << "the device's output";
}

TEST(GraphicSystem, TheEnginesResetForgetsTheWindows) {
  Engine& engine = runtime::Current().Get<Engine>();
  const RenderTargetPtr window = std::make_shared<RenderTargetEntity>();
  ASSERT_TRUE(engine.GetGraphicSystem().RegisterRenderWindow(window));
  engine.Reset();
  EXPECT_TRUE(engine.GetGraphicSystem().RenderWindows().empty());
}

}  // namespace
}  // namespace glimmora::tamrixcore
