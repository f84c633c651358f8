// Packages made to hurt the host, each given to `glimmora render` as a user would: a frame that links
// to an image outside the package, a frame that is a FIFO, a frame whose header claims 16384 x 16384
// pixels, a config that is a JSON array, a part whose keys are all of the wrong kind, and a giant
// image given as a frame. Each ends within a generous deadline (a hang fails, it is not waited for),
// says why in its log or on the terminal, and where the package still loads the frames are rendered.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/bounded_run.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {
namespace fs = std::filesystem;

// The deadline of one run, far above what a run takes (about a second), so a slow machine never
// fails it and a blocked host does.
constexpr int kDeadlineSeconds = 120;
constexpr int kTimedOut = 124;  // timeout(1)'s status for a command it had to stop
// The most memory one run may hold.
constexpr long kMaxResidentKilobytes = 512 * 1024;

struct HostRun {
  int status = -1;
  std::string err, log;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

HostRun RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string err = dir / "stderr.txt";
  const std::string command = "timeout -k 5 " + std::to_string(kDeadlineSeconds) + " '" + GLIMMORA_HOST +
                              "' render " + args + " --out '" + (dir / "out") + "' 2>'" + err + "'";
  HostRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = Read(err);
  run.log = Read(dir.path() / "out/render.log");
  return run;
}

// The largest resident size of any run so far, in kilobytes.
long LargestRunKilobytes() {
  return static_cast<long>(testing::PeakChildResidentBytes() / 1024);
}

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kRecording = kExamples + "/recordings/face-walk";
constexpr int kFrameCount = 12;  // of the recording and of the example's part

std::string FrameName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "nose/nose_%03d.png", k);
  return name;
}

// An opaque green square, a colour the example's red nose never has.
std::vector<std::uint8_t> GreenPng() {
  gpu::Image image = gpu::MakeImage(64, 64, 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) image.at(x, y)[0] = image.at(x, y)[2] = 0;
  return gpu::EncodePng(image);
}

// A valid PNG of 2 x 2 pixels whose header then claims 16384 x 16384 (a gigabyte decoded).
std::vector<std::uint8_t> GiantHeaderPng() {
  std::vector<std::uint8_t> png = gpu::EncodePng(gpu::MakeImage(2, 2, 4, 200));
  const std::uint8_t side[4] = {0x00, 0x00, 0x40, 0x00};
  std::copy(side, side + 4, png.begin() + 16);  // IHDR width
  std::copy(side, side + 4, png.begin() + 20);  // IHDR height
  return png;
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The example 2D sticker (a red nose of twelve frames over the recording's face), copied to be changed.
fs::path CopyOfTheExampleSticker(const testing::TempDir& dir) {
  const fs::path package = dir.path() / "package";
  fs::copy(kExamples + "/sticker2d", package, fs::copy_options::recursive);
  return package;
}

// The output pixels that are the green square's, over every frame.
int GreenPixelsOf(const testing::TempDir& dir) {
  int green = 0;
  for (int n = 1; n <= kFrameCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%02d.png", n);
    if (!fs::exists(dir.path() / name)) continue;  // a run that wrote no frames
    const auto image = gpu::LoadImageFile(dir / name);
    if (!image) continue;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        const std::uint8_t* p = image->at(x, y);
        green += p[0] < 60 && p[1] > 200 && p[2] < 60;
      }
  }
  return green;
}

std::string OverTheRecording(const fs::path& package) {
  return "--package '" + package.string() + "' --frames '" + kRecording + "/frames' --points '" + kRecording +
         "/point.txt' --size 360x640";
}

struct HostileCase {
  const char* name;
  // Makes the package (or the frames) in the folder; answers the arguments of the run.
  std::function<std::string(const testing::TempDir&)> make;
  int status;           // 0: the frames are still rendered
  const char* message;  // in the log (status 0) or on the terminal (status 1)
};

const HostileCase kCases[] = {
    {"a frame that links to an image outside the package",
     [](const testing::TempDir& dir) {
       const fs::path package = CopyOfTheExampleSticker(dir);
       WriteBytes(dir.path() / "outside/green.png", GreenPng());
       for (int k = 1; k < kFrameCount; ++k) {
         fs::remove(package / FrameName(k));
         fs::create_symlink(dir.path() / "outside/green.png", package / FrameName(k));
       }
       return OverTheRecording(package);
     },
     0, "nose_001.png is left out: it leads out of its folder"},
    {"a frame that is a FIFO",
     [](const testing::TempDir& dir) {
       const fs::path package = CopyOfTheExampleSticker(dir);
       fs::remove(package / FrameName(3));
       EXPECT_EQ(mkfifo((package / FrameName(3)).c_str(), 0600), 0);  // no writer: a plain open would wait
       return OverTheRecording(package);
     },
     0, "nose_003.png: it is not a regular file"},
    {"a frame whose header claims 16384 x 16384 pixels",
     [](const testing::TempDir& dir) {
       const fs::path package = CopyOfTheExampleSticker(dir);
       WriteBytes(package / FrameName(2), GiantHeaderPng());
       return OverTheRecording(package);
     },
     0, "an image of 16384 x 16384 pixels is larger than the largest side of 8192"},
    {"a config that is a JSON array",
     [](const testing::TempDir& dir) {
       dir.Write("package/config.json", "[1,2,3]");
       return OverTheRecording(dir.path() / "package");
     },
     1, "the package does not load: GlimmoraLoadResource "},
    {"a part whose keys are all of the wrong kind",
     [](const testing::TempDir& dir) {
       dir.Write("package/config.json",
                 R"({"version": 1, "parts": {"nose": {"width": "wide", "height": [1], "positionType": "front",
                     "positionRelationType": true, "position": "here"}}})");
       return OverTheRecording(dir.path() / "package");
     },
     1,
     "the part nose does not load: width is a string, not a number; height is a table, not a number; "
     "positionType is a string, not a whole number; positionRelationType is a boolean, not a whole number; "
     "position.positionX has no first entry"},
    {"a frame of the render whose header claims 16384 x 16384 pixels",
     [](const testing::TempDir& dir) {
       WriteBytes(dir.path() / "frames/frame01.png", GiantHeaderPng());
       return "--frames '" + (dir / "frames") + "'";
     },
     1, "frame01.png: an image of 16384 x 16384 pixels is larger than the largest side of 8192"},
};

TEST(HostilePackages, EachIsRefusedWithItsReasonAndTheHostKeepsRendering) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the drawing");
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const HostRun run = RunHost(dir, c.make(dir));
    ASSERT_NE(run.status, kTimedOut) << "the host did not end within " << kDeadlineSeconds << " s";
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
      for (int n = 1; n <= kFrameCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "out/frame%02d.png", n);
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
      }
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(GreenPixelsOf(dir), 0) << "an image from outside the package was drawn";
    EXPECT_LT(LargestRunKilobytes(), kMaxResidentKilobytes);
  }
}

// While the host runs, a swapper keeps replacing each frame by a link to the green image outside the
// package and back: whenever a frame is opened it is either the package's own or refused, never the
// outside image.
TEST(HostilePackages, FramesSwappedForLinksOutWhileTheHostRunsAreNeverDrawn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the drawing");
  testing::TempDir dir;
  const fs::path package = CopyOfTheExampleSticker(dir);
  WriteBytes(dir.path() / "outside/green.png", GreenPng());
  for (int k = 1; k < kFrameCount; ++k)
    fs::create_symlink(dir.path() / "outside/green.png", package / (FrameName(k) + ".link"));
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    std::error_code ec;
    while (!done)
      for (int k = 1; k < kFrameCount; ++k) {
        const fs::path frame = package / FrameName(k);
        fs::rename(frame, frame.string() + ".own", ec);
        fs::rename(frame.string() + ".link", frame, ec);  // the link
        fs::rename(frame, frame.string() + ".link", ec);
        fs::rename(frame.string() + ".own", frame, ec);  // the package's frame
      }
  });
  const HostRun run = RunHost(dir, OverTheRecording(package));
  done = true;
  swapper.join();
  ASSERT_NE(run.status, kTimedOut) << "the host did not end within " << kDeadlineSeconds << " s";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(GreenPixelsOf(dir), 0) << "an image from outside the package was drawn";
}

// The same green frames as files of the package are drawn: the check above sees an image that is.
TEST(HostilePackages, TheGreenFramesAreDrawnWhenThePackageHoldsThem) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the drawing");
  testing::TempDir dir;
  const fs::path package = CopyOfTheExampleSticker(dir);
  for (int k = 1; k < kFrameCount; ++k) WriteBytes(package / FrameName(k), GreenPng());
  const HostRun run = RunHost(dir, OverTheRecording(package));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_GT(GreenPixelsOf(dir), 1000);
}

// A scene bundle whose look-up table names a picture outside the package by its full path: the
// table is refused with the path named ("lies outside the package"), the rest of the package renders,
// and the outside picture (a table that would turn every pixel green) never shows.
TEST(HostilePackages, ABundlesLookUpTableOutsideThePackageIsRefusedAndThePackageRendersOn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the drawing");
  testing::TempDir dir;
  const fs::path package = dir.path() / "package";
  fs::copy(kExamples + "/lutgrade", package, fs::copy_options::recursive);
  const std::optional<gpu::Image> table = gpu::LoadImageFile((package / "warm.png").string());
  ASSERT_TRUE(table);
  gpu::Image green = gpu::MakeImage(table->width, table->height, 4, 255);
  for (int y = 0; y < green.height; ++y)
    for (int x = 0; x < green.width; ++x) green.at(x, y)[0] = green.at(x, y)[2] = 0;
  const fs::path outside = dir.path() / "outside/green.png";
  WriteBytes(outside, gpu::EncodePng(green));
  const std::string json = dir / "scene.json";
  ASSERT_EQ(std::system(("'" + std::string(GLIMMORA_HOST) + "' bundle dump '" +
                         (package / "scene.bundle").string() + "' > '" + json + "'")
                            .c_str()),
            0);
  std::string text = Read(json);
  const std::string own = "\"ress:warm.png\"";
  ASSERT_NE(text.find(own), std::string::npos);
  text.replace(text.find(own), own.size(), "\"" + outside.string() + "\"");
  std::ofstream(json) << text;
  ASSERT_EQ(std::system(("'" + std::string(GLIMMORA_HOST) + "' bundle encode '" + json + "' '" +
                         (package / "scene.bundle").string() + "' > /dev/null")
                            .c_str()),
            0);
  const HostRun run = RunHost(dir, OverTheRecording(package));
  ASSERT_NE(run.status, kTimedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.log.find(outside.string() + " lies outside the package"), std::string::npos) << run.log;
  for (int n = 1; n <= kFrameCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%02d.png", n);
    EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  }
  EXPECT_EQ(GreenPixelsOf(dir), 0) << "the outside table was read";
}

}  // namespace
}  // namespace glimmora::host
