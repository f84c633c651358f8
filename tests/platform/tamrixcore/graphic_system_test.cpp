// The engine's windows: the main window is the device's output, further windows are registered once
// each and removed by the window, and the engine's reset forgets them. The PNG writer's folders.
#include "platform/tamrixcore/graphic_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {

// Windows are told apart by pointer, so two default-made targets count as different and neither
// needs a resource to be registered.
TEST(GraphicSystem, WindowsAreRegisteredOnceAndRemovedByTheWindow) {
  IGraphicSystem graphics(runtime::Current());
  const RenderTargetPtr a = std::make_shared<RenderTargetEntity>();
  const RenderTargetPtr b = std::make_shared<RenderTargetEntity>();
  EXPECT_FALSE(graphics.RegisterRenderWindow(nullptr));
  EXPECT_TRUE(graphics.RegisterRenderWindow(a));
  EXPECT_FALSE(graphics.RegisterRenderWindow(a)) << "registered already";
  EXPECT_TRUE(graphics.RegisterRenderWindow(b));
  // The refused null and the repeated window leave no entry behind, and the list keeps the order
  // of registration.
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
  // Both the render target and the texture metadata are pushed before CreateResource, whose
  // success the test requires before the camera is given the window.
  window->PushMetadata(
      std::make_shared<RenderTargetResourceMetadata>(RT_RENDER_TARGET_2D, maths::vector2(4, 4), 7u));
  window->PushMetadata(std::make_shared<TextureResourceMetadata>(maths::vector2(4, 4), 9u));
  ASSERT_TRUE(window->CreateResource());
  camera->AttachRenderTarget(window);
  EXPECT_EQ(camera->GetAttachedRenderTarget(), window);
  // An ordinary window is attached first so that there is something to clear: handing over the
  // main window must undo that attachment and read back as null, not as the main window.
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

// The PNG's width and height as its header gives them; none for a file that is not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::string& file) {
  // A file that cannot be opened gives an empty string, which the size check below turns into
  // nullopt.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then
  // width and height at offsets 16 and 20. Testing the size first keeps `word` from reading past
  // the end.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  // PNG stores numbers with the high byte first, so 00 00 01 2C gives 1 * 256 + 44 = 300. Without
  // the cast to unsigned char, a byte of 0x80 or more could be sign-extended and overwrite the
  // higher bits.
  const auto word = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return std::pair{word(16), word(20)};
}

TEST(GraphicSystem, SaveToPngMakesTheFoldersItsPathNamesAndSaysWhenItCannot) {
  testing::TempDir dir;
  IGraphicSystem graphics(runtime::Current());
  // Three by two pixels of four bytes each make 24 bytes; the unequal sides would show up a
  // swapped width and height.
  PixelStream stream{{3.0f, 2.0f}, PF_R8G8B8A8, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
  const std::string deep = dir / "shots/of/today/pic_1.png";
  EXPECT_TRUE(graphics.SaveToPng(deep, stream));
  EXPECT_EQ(PngSize(deep), (std::pair{3, 2}));
  EXPECT_TRUE(graphics.SaveToPng(deep, stream)) << "replaced";

  // A plain file now holds the name the writer needs for a folder, so creating that folder fails
  // on any platform.
  dir.Write("taken", "a file where a folder would go");
  // The capture has to exist before the failing save, since the error is looked for among its
  // lines.
  corelib::LogCapture log;
  const std::string blocked = dir / "taken/pic_1.png";
  EXPECT_FALSE(graphics.SaveToPng(blocked, stream));
  EXPECT_FALSE(std::filesystem::exists(blocked));
  bool said = false;
  for (const auto& line : log.Lines())
    said |= line.level == corelib::LogLevel::Error && line.text.find(blocked) != std::string::npos;
  EXPECT_TRUE(said) << "one error naming the path";
}

}  // namespace
}  // namespace glimmora::tamrixcore
