// examples/vrscene played by the desktop host as a user plays it (`glimmora render --entry main_vr`):
// the VR scene's own camera draws into the main window, which the host reads as its frames. The boxes'
// pixels lie where that camera projects a box of the example's size turning about its vertical axis;
// after the unload the window shows no box; each package shows its own colour. A host file's call runs
// after its frame's update: what it loads shows from the next frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::vr {
namespace {

using Rgba = std::array<int, 4>;

// The example's scene (tools/authoring/vrscene_package.py) and the size it is rendered at.
constexpr int kWidth = 180, kHeight = 320;
constexpr double kCameraZ = 4.0, kFovDegrees = 40.0, kHalf = 0.45;
const Rgba kClear{26, 31, 51, 255};  // the scene camera's clear (0.1, 0.12, 0.2)
constexpr double kPi = 3.14159265358979;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class VRRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!glimmora::testing::SharedDeviceIfAny()) return;
    dir_ = new glimmora::testing::TempDir;
    run_ = new glimmora::testing::HostRun(glimmora::testing::RunShell(
        std::string("cd '") + GLIMMORA_EXAMPLES_DIR + "/..' && '" + GLIMMORA_HOST +
            "' render --entry main_vr --host examples/vrscene/host.txt --count 24 --size " +
            std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --out '" + (*dir_ / "out") +
            "' >/dev/null",
        *dir_ / "stderr.txt"));
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the VR player's frames");
    ASSERT_TRUE(run_);
    // The missing package at frame 6 answers false: every frame is written, the status says so.
    ASSERT_EQ(run_->status, 3) << run_->err;
  }
  static std::optional<gpu::Image> Frame(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "/out/frame%04d.png", index);
    return gpu::LoadImageFile(dir_->path().string() + name);
  }
  static Rgba At(const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], image.channels > 3 ? p[3] : 255};
  }
  static bool Near(const Rgba& a, const Rgba& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  }
  // Normalised device coordinates of a pixel's centre (y up).
  static double NdcX(int x) { return (x + 0.5) / kWidth * 2 - 1; }
  static double NdcY(int y) { return 1 - (y + 0.5) / kHeight * 2; }
  static double TanY() { return std::tan(kFovDegrees / 2 * kPi / 180); }
  static double TanX() { return TanY() * kWidth / kHeight; }
  // Pixels that the box covers at any turn about y: its cross-section holds the circle of radius
  // kHalf, whose silhouette is at kHalf / sqrt(Z^2 - kHalf^2); and every such ray meets it between
  // the depths Z - kHalf and Z + kHalf, where the box reaches kHalf up and down.
  static bool AlwaysCovered(int x, int y) {
    const double sideways = kHalf / std::sqrt(kCameraZ * kCameraZ - kHalf * kHalf) / TanX();
    const double upright = kHalf / (kCameraZ + kHalf) / TanY();
    return std::abs(NdcX(x)) < sideways - 0.03 && std::abs(NdcY(y)) < upright - 0.03;
  }
  // Pixels that it covers at no turn: outside the silhouette of the circle of radius kHalf * sqrt 2
  // around it, or above its top edge at the nearest depth Z - kHalf * sqrt 2.
  static bool NeverCovered(int x, int y) {
    const double r = kHalf * std::sqrt(2.0);
    const double sideways = r / std::sqrt(kCameraZ * kCameraZ - r * r) / TanX();
    const double upright = kHalf / (kCameraZ - r) / TanY();
    return std::abs(NdcX(x)) > sideways + 0.03 || std::abs(NdcY(y)) > upright + 0.03;
  }
  // The rightmost column of the middle row that is not the clear colour.
  static int RightEdge(const gpu::Image& image) {
    for (int x = image.width - 1; x >= 0; --x)
      if (!Near(At(image, x, kHeight / 2), kClear)) return x;
    return -1;
  }
  // Whether every pixel of the frame lies where the box may and may not be, and answers the colour of
  // the middle pixel.
  static std::optional<Rgba> Projected(int index) {
    const std::optional<gpu::Image> image = Frame(index);
    if (!image || image->width != kWidth || image->height != kHeight) {
      ADD_FAILURE() << "frame " << index << " is missing or of another size";
      return std::nullopt;
    }
    int covered = 0, outside = 0;
    for (int y = 0; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 2) {
        const Rgba pixel = At(*image, x, y);
        if (AlwaysCovered(x, y) && Near(pixel, kClear)) ++covered;
        if (NeverCovered(x, y) && !Near(pixel, kClear)) ++outside;
      }
    EXPECT_EQ(covered, 0) << "frame " << index << ": pixels of the box showing the clear colour";
    EXPECT_EQ(outside, 0) << "frame " << index << ": pixels beyond the box not the clear colour";
    return At(*image, kWidth / 2, kHeight / 2);
  }

  static glimmora::testing::TempDir* dir_;
  static glimmora::testing::HostRun* run_;
};

glimmora::testing::TempDir* VRRender::dir_ = nullptr;
glimmora::testing::HostRun* VRRender::run_ = nullptr;

bool Orange(const Rgba& c) {
  return c[0] > c[1] + 30 && c[1] > c[2] + 30;
}
bool Teal(const Rgba& c) {
  return c[2] > c[0] + 60 && c[1] > c[0] + 60;
}

TEST_F(VRRender, TheOrangeBoxTurnsWhereItsCameraProjectsIt) {
  for (int frame : {1, 2, 5, 8}) {
    const std::optional<Rgba> middle = Projected(frame);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(Orange(*middle)) << "frame " << frame;
  }
  const std::optional<gpu::Image> early = Frame(2), later = Frame(10);
  ASSERT_TRUE(early && later);
  EXPECT_GT(std::abs(RightEdge(*later) - RightEdge(*early)), 2) << "the box turns";
}

TEST_F(VRRender, AMissingPackageLeavesTheBoxPlayingAndTheNextLoadShowsItsColour) {
  const std::string host = glimmora::testing::ReadText(*dir_ / "out/host.log");
  EXPECT_EQ(Count(host, "GlimmoraLoadResource('examples/vrscene/missing/scene.json') answered false"), 1u)
      << host;
  for (int frame : {7, 10}) {
    const std::optional<Rgba> middle = Projected(frame);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(Orange(*middle)) << "frame " << frame;
  }
  for (int frame : {11, 13, 16}) {
    const std::optional<Rgba> middle = Projected(frame);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(Teal(*middle)) << "frame " << frame;
  }
}

TEST_F(VRRender, AfterTheUnloadTheWindowShowsNoBoxUntilTheNextLoad) {
  for (int frame : {17, 18}) {
    const std::optional<gpu::Image> image = Frame(frame);
    ASSERT_TRUE(image);
    int lit = 0;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        const Rgba pixel = At(*image, x, y);
        if (Orange(pixel) || Teal(pixel) || Near(pixel, kClear)) ++lit;
      }
    EXPECT_EQ(lit, 0) << "frame " << frame << ": no box and no scene camera";
  }
  const std::optional<Rgba> again = Projected(19);
  ASSERT_TRUE(again);
  EXPECT_TRUE(Orange(*again));
  const std::string log = glimmora::testing::ReadText(*dir_ / "out/render.log");
  EXPECT_EQ(Count(log, "initialize done"), 1u) << log;
}

}  // namespace
}  // namespace glimmora::pages::vr
