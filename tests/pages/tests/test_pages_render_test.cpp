// The test pages as a user runs them through the desktop host (`glimmora render --entry`): the render
// test over its test package writes one running line per frame, and the camera test page draws into
// the main window (the host's frame buffer), the sticker loaded by the host file over its picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::tests {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The host run from the checkout, as the demo runs it (the examples' relative paths).
testing::HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string command = std::string("cd '") + GLIMMORA_EXAMPLES_DIR + "/..' && '" + GLIMMORA_HOST +
                              "' render " + args + " --size 36x64 --out '" + (dir / "out") + "' >/dev/null";
  return testing::RunShell(command, dir / "stderr.txt");
}

std::optional<Rgba> PixelOf(const std::string& file, int x, int y) {
  const std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  if (!image || x >= image->width || y >= image->height) return std::nullopt;
  const std::uint8_t* p = image->at(x, y);
  return Rgba{p[0], p[1], p[2], p[3]};
}

TEST(TestPagesRender, TheRenderTestWritesOneRunningLineAFrame) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render test page");
  testing::TempDir dir;
  const testing::HostRun run =
      RunHost(dir, "--entry main_test_metal --test-data examples/rendertest/test --count 4");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(Count(log, "--> main_test::_Running"), 4u) << log;
  EXPECT_EQ(Count(log, "[test::AttachRenderTarget]platform android, fbo: "), 1u) << log;
  EXPECT_EQ(Count(log, "not exist"), 0u) << "the test package is found: " << log;
  EXPECT_EQ(Count(log, "error:"), 0u) << log;
  EXPECT_TRUE(PixelOf(dir / "out/frame0003.png", 18, 32));
}

TEST(TestPagesRender, TheCameraTestPageDrawsIntoTheMainWindowWithTheStickerOverIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the camera test page");
  testing::TempDir dir;
  const testing::HostRun run = RunHost(dir,
                                       "--entry main_test --camera-device --frames "
                                       "examples/recordings/face-walk/frames --points "
                                       "examples/recordings/face-walk/point.txt --host "
                                       "examples/maintest/host.txt --count 8");
  ASSERT_EQ(run.status, 0) << run.err;
  const Rgba blue{0, 0, 255, 255};  // the main camera's clear: the redirect texture holds nothing
  EXPECT_EQ(PixelOf(dir / "out/frame0005.png", 1, 1), blue) << "before the load";
  EXPECT_EQ(PixelOf(dir / "out/frame0005.png", 18, 32), blue);
  const std::optional<Rgba> corner = PixelOf(dir / "out/frame0007.png", 1, 1);
  ASSERT_TRUE(corner);
  EXPECT_NE(*corner, blue) << "the sticker's frame after the load at frame 6";
  const std::string host = testing::ReadText(dir / "out/host.log");
  EXPECT_EQ(Count(host, "DestorySubWindow test_window"), 1u) << host;
}

}  // namespace
}  // namespace glimmora::pages::tests
