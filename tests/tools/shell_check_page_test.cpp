// The shell's check page run by `glimmora render --entry shell_check` with a host file: the host's
// touches, keys, screen rotation, captures, sub-windows and second frame buffer reach the page at
// their frames, and the run ends with the page's Exit, once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;
using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using testing::HostRun;

HostRun RunHost(const testing::TempDir& dir, const std::string& hostFile, int frames) {
  const std::string host = dir.Write("host.txt", hostFile);
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --entry shell_check --count " +
                              std::to_string(frames) + " --size 16x16 --host '" + host + "' --out '" +
                              (dir / "out") + "' >/dev/null";
  return testing::RunShell(command, err);
}

// The one colour of a picture, or nothing when it holds more than one.
std::optional<Rgba> OneColour(const std::string& file) {
  const std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  if (!image || image->pixels.size() < 4) return std::nullopt;
  const Rgba first{image->pixels[0], image->pixels[1], image->pixels[2], image->pixels[3]};
  for (std::size_t i = 0; i < image->pixels.size(); ++i)
    if (image->pixels[i] != first[i % 4]) return std::nullopt;
  return first;
}

std::string Frame(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "out/frame%04d.png", frame);
  return name;
}

class ShellCheckPageRender : public ::testing::Test {
 protected:
  void SetUp() override { GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the check page"); }
  testing::TempDir dir;
};

TEST_F(ShellCheckPageRender, TheHostsInputAndBridgeReachThePageAtTheirFrames) {
  const HostRun run = RunHost(dir,
                              "1: touch press 4 8\n"
                              "1: OpenWindow('test_window')\n"
                              "2: key 65 1\n"
                              "2: Capture()\n"
                              "4: GetTextureStream()\n"
                              "3: rotate 90\n"
                              "4: CloseWindow('test_window')\n",
                              6);
  ASSERT_EQ(run.status, 0) << run.err;
  // The page clears in the colour of the rotation the bridge answers: 90 from frame 3 on.
  for (int frame = 0; frame < 6; ++frame)
    EXPECT_EQ(OneColour(dir / Frame(frame)), frame < 3 ? kRed : kGreen) << "frame " << frame;

  // The capture of frame 2, in the colour of rotation 0.
  EXPECT_EQ(OneColour(dir / "out/capture_1.png"), kRed);
  // The window opened after frame 1's update shows from frame 2, until it closes at frame 4.
  for (int frame : {2, 3})
    EXPECT_EQ(OneColour(dir / ("out/window_test_window_" + std::to_string(frame) + ".png")), kWhite) << frame;
  EXPECT_TRUE(fs::exists(dir / "out/window_test_window_1.png"));
  EXPECT_FALSE(fs::exists(dir / "out/window_test_window_4.png")) << "closed before frame 4's picture";

  const std::string host = testing::ReadText(dir / "out/host.log");
  EXPECT_NE(host.find("frame 1: CreateSubWindow test_window: 16x16\n"), std::string::npos) << host;
  EXPECT_NE(host.find("frame 2: onCaptureCallback 2x2: capture_1.png\n"), std::string::npos) << host;
  EXPECT_NE(host.find("frame 4: DestorySubWindow test_window\n"), std::string::npos) << host;
  // A picture the page answers is written beside the frames, in the colour of rotation 90.
  EXPECT_NE(host.find("frame 4: GetTextureStream() answered a picture 2x2: answer_1.png\n"),
            std::string::npos)
      << host;
  EXPECT_EQ(OneColour(dir / "out/answer_1.png"), kGreen);

  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(Count(log, "shell_check: initialized"), 1u) << log;
  EXPECT_EQ(Count(log, "shell_check: touch press"), 1u) << log;
  EXPECT_EQ(Count(log, "shell_check: key 65 1"), 1u) << log;
  EXPECT_EQ(Count(log, "shell_check: screen rotation 90"), 1u) << log;
  EXPECT_EQ(Count(log, "shell_check: Exit after 6 updates"), 1u) << "Exit once, and no Abort: " << log;
  EXPECT_EQ(Count(log, "Update after Exit"), 0u) << log;
  EXPECT_EQ(Count(log, "the application is asked to end"), 0u) << "the page has Exit: " << log;
}

// Once a call has used the host's second frame buffer, each frame's picture is read from it: the page
// draws there from frame 1 on, and its rotation colour after frame 2 shows only there.
TEST_F(ShellCheckPageRender, AfterACallWithFboThePicturesComeFromThatFrameBuffer) {
  const HostRun run = RunHost(dir, "0: AttachRenderTarget($FBO, $FBOTEX)\n2: rotate 90\n", 4);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(OneColour(dir / Frame(1)), kRed);
  EXPECT_EQ(OneColour(dir / Frame(2)), kGreen);
  EXPECT_EQ(OneColour(dir / Frame(3)), kGreen);
}

// On a phone platform each recorded image is the phone's camera frame, handed to the page's
// SetVideoTexture; on the desktop default (Windows) the page gets none.
TEST_F(ShellCheckPageRender, APhonesCameraFramesReachThePagesSetVideoTexture) {
  fs::create_directories(dir / "frames");
  for (int i = 0; i < 3; ++i) {
    gpu::Image image;
    image.width = 6;
    image.height = 4;
    image.pixels.assign(6 * 4 * 4, 200);
    ASSERT_TRUE(gpu::WritePng(dir / ("frames/f" + std::to_string(i) + ".png"), image));
  }
  for (const char* platform : {"android", "windows"}) {
    SCOPED_TRACE(platform);
    fs::remove_all(dir / "out");
    const std::string err = dir / "stderr.txt";
    const std::string command = std::string("'") + GLIMMORA_HOST +
                                "' render --entry shell_check --platform " + platform + " --frames '" +
                                (dir / "frames") + "' --size 16x16 --out '" + (dir / "out") + "' 2>'" + err +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << testing::ReadText(err);
    const std::string log = testing::ReadText(dir / "out/render.log");
    EXPECT_EQ(Count(log, "shell_check: camera frame 6x4"), std::string(platform) == "android" ? 3u : 0u)
        << log;
  }
}

}  // namespace
}  // namespace glimmora::host
