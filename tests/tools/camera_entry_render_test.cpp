// `glimmora render --entry main_camera --camera-device` run as a user runs it: the engine's device
// camera plays the recording, the entry shows nothing until the host has opened the camera and started
// its preview and the device's frames after, in order, over the whole target; the webcam that does not
// open is said each frame; the refusals of a device camera without frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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

using testing::HostRun;

HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render " + args + " >/dev/null";
  return testing::RunShell(command, err);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kFrames = kExamples + "/recordings/face-walk/frames";
const std::string kPoints = kExamples + "/recordings/face-walk/point.txt";
const std::string kHostFile = kExamples + "/cameratest/host.txt";

std::string FrameFile(const std::string& out, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame%04d.png", index);
  return out + name;
}

// Whether every pixel of the image is the colour of its first.
bool OneColour(const gpu::Image& image) {
  for (std::size_t i = 4; i < image.pixels.size(); ++i)
    if (image.pixels[i] != image.pixels[i % 4]) return false;
  return true;
}

// The largest difference of a channel between two images of one size.
int LargestDifference(const gpu::Image& a, const gpu::Image& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
  return largest;
}

// The host opens the camera at frame 2 and starts its preview after frame 4's update: frames 0-4
// show nothing; from frame 5 on, frame 5 + k shows the recording's image k, pixel for pixel (the
// target takes the images' size).
TEST(CameraEntryRender, TheDevicesFramesShowOnceThePreviewRuns) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the camera entry");
  testing::TempDir dir;
  const std::string out = dir / "out";
  const HostRun run =
      RunHost(dir, "--entry main_camera --camera-device --frames '" + kFrames + "' --points '" + kPoints +
                       "' --host '" + kHostFile + "' --count 12 --out '" + out + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::filesystem::path> images;
  for (const auto& file : std::filesystem::directory_iterator(kFrames)) images.push_back(file.path());
  std::sort(images.begin(), images.end());
  ASSERT_GE(images.size(), 7u);
  for (int index = 0; index < 12; ++index) {
    const std::optional<gpu::Image> frame = gpu::LoadImageFile(FrameFile(out, index));
    ASSERT_TRUE(frame) << index;
    if (index <= 4) {
      EXPECT_TRUE(OneColour(*frame)) << "frame " << index << ": nothing drawn yet";
      continue;
    }
    const std::optional<gpu::Image> image =
        gpu::LoadImageFile(images[static_cast<std::size_t>(index - 5)].string());
    ASSERT_TRUE(image);
    ASSERT_EQ(frame->width, image->width);
    ASSERT_EQ(frame->height, image->height);
    EXPECT_LE(LargestDifference(*frame, *image), 1) << "frame " << index << " against " << images[index - 5];
  }
  const std::string log = testing::ReadText(out + "/render.log");
  EXPECT_EQ(Count(log, "UpdateTextureStream res = true"), 7u) << log;
  EXPECT_EQ(Count(log, "[main_camera::initialize] done"), 1u);
  EXPECT_EQ(Count(log, "main:StartPreview"), 1u);
  EXPECT_EQ(log.find("can not get texturestream"), std::string::npos);
}

TEST(CameraEntryRender, AWebcamThatDoesNotOpenIsSaidEveryFrameAndNothingIsDrawn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the camera entry");
  if (std::filesystem::exists("/dev/video0")) GTEST_SKIP() << "a webcam is present on this machine";
  testing::TempDir dir;
  const std::string out = dir / "out";
  const HostRun run = RunHost(dir, "--entry main_camera --camera-device --camera --size 16x16 --host '" +
                                       kHostFile + "' --count 8 --out '" + out + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int index = 0; index < 8; ++index) {
    const std::optional<gpu::Image> frame = gpu::LoadImageFile(FrameFile(out, index));
    ASSERT_TRUE(frame) << index;
    EXPECT_TRUE(OneColour(*frame)) << index;
  }
  const std::string log = testing::ReadText(out + "/render.log");
  EXPECT_EQ(Count(log, "UpdateTextureStream res = false"), 3u) << log;
  EXPECT_EQ(Count(log, "can not get texturestream"), 3u) << "frames 5, 6 and 7";
  EXPECT_EQ(Count(log, "the device camera: no webcam opens"), 1u);
}

TEST(CameraEntryRender, ADeviceCameraNeedsFramesOrTheWebcamAndAnEntry) {
  testing::TempDir dir;
  const std::string out = " --out '" + (dir / "out") + "'";
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--entry main_camera --camera-device" + out, "--camera-device needs either --frames or --camera"},
      {"--entry main_camera --camera-device --camera --frames '" + kFrames + "'" + out,
       "--camera-device needs either --frames or --camera"},
      {"--entry main_camera --camera" + out, "--entry takes"},
      {"--camera-device --frames '" + kFrames + "'" + out, "--camera-device goes with --entry"},
  };
  for (const Case& c : cases) {
    const HostRun run = RunHost(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out/frame0000.png"));
}

}  // namespace
}  // namespace glimmora::host
