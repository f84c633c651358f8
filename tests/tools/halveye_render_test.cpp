// `glimmora render --entry halveye` run as a user runs it: the doll dressed from the shipped test
// packages, turned by the entry at 22.5 degrees a second on the host's 1/30 s frame clock, under the
// camera's bloom.
//
// The silhouette is predicted from the packages' geometry (tools/authoring/doll_packages.py: the legs
// are boxes of half size (0.06, 0.3, 0.06) centred at x = -0.08 and 0.08, y = -0.52, z = -1) turned
// about the y axis through the origin by 22.5 degrees times the frame's time, and projected through
// the entry's camera: at (0, 0, 1) looking down -z, a vertical field of 60 degrees over the frame's
// aspect. A box's projected columns span the projections of its four vertical edges, whatever the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 180, kHeight = 320;

testing::HostRun RunHalveye(const testing::TempDir& dir, int count) {
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --entry halveye --count " +
                              std::to_string(count) + " --size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " --out '" + (dir / "out") + "' --quiet >/dev/null";
  return testing::RunShell(command, dir / "stderr.txt");
}

std::size_t PngCount(const std::string& folder) {
  std::size_t n = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder))
    if (file.path().extension() == ".png") ++n;
  return n;
}

struct Span {
  double left, right;
};

// The columns the two legs cover after a turn of `degrees` about y.
Span LegsSpan(double degrees) {
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  const double tan30 = std::tan(kPi / 6.0), aspect = static_cast<double>(kWidth) / kHeight;
  Span span{1e9, -1e9};
  for (double centre : {-0.08, 0.08})
    for (double dx : {-0.06, 0.06})
      for (double dz : {-0.06, 0.06}) {
        const double x = centre + dx, z = -1.0 + dz;
        const double turnedX = x * c + z * s, turnedZ = -x * s + z * c;
        const double column = kWidth / 2.0 * (1.0 + turnedX / ((1.0 - turnedZ) * tan30 * aspect));
        span.left = std::min(span.left, column);
        span.right = std::max(span.right, column);
      }
  return span;
}

// The row of world height y at the legs' depth.
int RowOf(double y) {
  return static_cast<int>(kHeight / 2.0 * (1.0 - y / (2.0 * std::tan(kPi / 6.0))));
}

bool Skin(const std::uint8_t* pixel) {
  return pixel[0] > 90 && pixel[0] > pixel[2];
}

// The first and last columns of skin along the row.
std::optional<Span> SkinColumns(const gpu::Image& frame, int row) {
  std::optional<Span> found;
  for (int x = 0; x < frame.width; ++x) {
    if (!Skin(frame.at(x, row))) continue;
    if (!found) found = Span{static_cast<double>(x), static_cast<double>(x)};
    found->right = x;
  }
  return found;
}

TEST(HalveyeRender, ThreeFramesAndTheEndOfItsStartUpInTheLog) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the eye-model entry");
  testing::TempDir dir;
  const testing::HostRun run = RunHalveye(dir, 3);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PngCount(dir / "out"), 3u);
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_NE(log.find("initialize done"), std::string::npos) << log;
  EXPECT_NE(log.find("the application is asked to end"), std::string::npos) << "Abort at the end: " << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

// Frame k shows the turn of k / 30 s: the legs' silhouette where the turn and the projection put it
// (within 2 pixels), on frame 1 and on frame 30, a second later; the bloom lights the black beside
// the bright top, and the corner stays black.
TEST(HalveyeRender, TheDollsSilhouetteTurnsAtTwentyTwoAndAHalfDegreesASecond) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the eye-model entry");
  testing::TempDir dir;
  const testing::HostRun run = RunHalveye(dir, 31);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(PngCount(dir / "out"), 31u);
  const int row = RowOf(-0.6);
  for (int frame : {1, 30}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%04d.png", frame);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(dir / name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kWidth);
    const Span want = LegsSpan(22.5 * frame / 30.0);
    const std::optional<Span> got = SkinColumns(*image, row);
    ASSERT_TRUE(got) << "no legs on row " << row;
    EXPECT_NEAR(got->left, want.left, 2.0);
    EXPECT_NEAR(got->right, want.right, 2.0);
    EXPECT_LE(image->at(1, kHeight - 2)[0], 2) << "the far corner";
  }
  // Frame 0: the top's middle row (y = 0.17, depth 1.895), four pixels right of the right arm's outer
  // face (x = 0.3, depth 1.95).
  const std::optional<gpu::Image> first = gpu::LoadImageFile(dir / "out/frame0000.png");
  ASSERT_TRUE(first);
  const double tan30 = std::tan(kPi / 6.0), aspect = static_cast<double>(kWidth) / kHeight;
  const int beside = static_cast<int>(kWidth / 2.0 * (1.0 + 0.3 / (1.95 * tan30 * aspect))) + 4;
  const int topRow = static_cast<int>(kHeight / 2.0 * (1.0 - 0.17 / (1.895 * tan30)));
  EXPECT_GT(first->at(beside, topRow)[0], 8) << "the bloom's glow at " << beside << ", " << topRow;
}

}  // namespace
}  // namespace glimmora::host
