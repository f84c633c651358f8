// The glare example package run as a user runs it (`glimmora render`): examples/glare
// (tools/authoring/glare_package.py) puts a four-ray star (shape 1) on each bright spot, screened over
// the picture. On a 512 x 512 black frame with one white 40 x 40 square at (200, 120) the detector
// sees a 10 x 10 spot on the 128 x 128 quarter map (within the largest area 128 x 128 / 64 = 256):
// one glare at the square's centroid (220, 140), 25 quarter pixels (the min size 100 / 4), so 100
// view pixels across. Its rays run along the axes, white (the picture under the centre); between
// them and everywhere beyond the billboard the frame comes out as it went in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr int kSide = 512, kLeft = 200, kTop = 120, kSquare = 40;
constexpr int kCentreX = kLeft + kSquare / 2, kCentreY = kTop + kSquare / 2;

TEST(GlareExample, AWhiteSquareGetsOneStarAtItsCentroidAndTheRestStaysAsItIs) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  gpu::Image frame = testing::Solid(kSide, kSide, 0, 0, 0);
  for (int y = kTop; y < kTop + kSquare; ++y)
    for (int x = kLeft; x < kLeft + kSquare; ++x) std::fill_n(frame.at(x, y), 3, 255);
  std::filesystem::create_directories(dir / "frames");
  ASSERT_TRUE(gpu::WritePng(dir / "frames/f0.png", frame));
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --package '" +
                              GLIMMORA_EXAMPLES_DIR + "/glare' --frames '" + (dir / "frames") + "' --out '" +
                              (dir / "out") + "' --quiet 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  const auto out = gpu::LoadImageFile(dir / "out/f0.png");
  ASSERT_TRUE(out);
  ASSERT_EQ(out->width, kSide);
  // On the rays, 20 pixels out along each axis (the ray there is 5 view pixels wide): white.
  for (const auto& [x, y] : {std::pair{kCentreX + 20, kCentreY}, std::pair{kCentreX - 21, kCentreY},
                             std::pair{kCentreX, kCentreY + 20}, std::pair{kCentreX, kCentreY - 21}})
    for (int c = 0; c < 3; ++c) EXPECT_GE(out->at(x, y)[c], 240) << x << "," << y;
  // Off the square and the rays, and beyond the billboard (half of 100 pixels), the frame as it was.
  int differing = 0, checked = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = std::abs(x - kCentreX), dy = std::abs(y - kCentreY);
      const bool beyond = dx > 52 || dy > 52;
      const bool between = dx > 24 && dy > 24;  // between the rays, off the square
      if (!beyond && !between) continue;
      ++checked;
      for (int c = 0; c < 3; ++c) differing += std::abs(out->at(x, y)[c] - frame.at(x, y)[c]) > 1;
    }
  EXPECT_GT(checked, kSide * kSide / 2);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace glimmora::host
