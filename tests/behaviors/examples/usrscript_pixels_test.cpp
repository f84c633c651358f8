// examples/usrscript rendered over examples/recordings/face-walk, beside the recording rendered without
// a package (the camera picture as drawn).
// - The module camera's overlay: the node's perspective camera at the origin looking down -z (vertical
//   field of view 60 degrees, the output's aspect) sees only the red square of half size 0.3 centred
//   at (0.4, 0.5, -3); its picture, transparent elsewhere, is laid over the frame, so the square shows
//   where that camera projects it: x / (-z tan 30 aspect), y / (-z tan 30) in the view.
// - The filter camera (`filterqueue` stored as 3): the chain's last camera draws into the filter's
//   target instead of the screen, so what reaches the screen is the filter's quad showing that
//   picture: every frame is the camera picture of the same frame, the red square over it, the right
//   way up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::array<int, 3> kRed{230, 30, 30};

struct Box {
  double left, top, right, bottom;  // pixels, top-left origin
};

// The red square as the module camera projects it onto the output.
Box PredictedSquare() {
  const double centreX = 0.4, centreY = 0.5, depth = 3.0, half = 0.3;
  const double tanHalf = std::tan(30.0 * kPi / 180.0);
  const double aspect = static_cast<double>(kOutputWidth) / kOutputHeight;
  const auto pixelX = [&](double x) { return (1 + x / (depth * tanHalf * aspect)) * 0.5 * kOutputWidth; };
  const auto pixelY = [&](double y) { return (1 - y / (depth * tanHalf)) * 0.5 * kOutputHeight; };
  return {pixelX(centreX - half), pixelY(centreY + half), pixelX(centreX + half), pixelY(centreY - half)};
}

std::array<int, 3> At(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2]};
}

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The bounds of the red pixels (their pixel edges) inside `around`; an empty box when none is red.
Box RedBounds(const gpu::Image& image, const Box& around) {
  Box found{1e9, 1e9, -1e9, -1e9};
  const int x0 = std::max(0, static_cast<int>(around.left)),
            x1 = std::min(image.width, static_cast<int>(around.right));
  const int y0 = std::max(0, static_cast<int>(around.top)),
            y1 = std::min(image.height, static_cast<int>(around.bottom));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Difference(At(image, x, y), kRed) <= 4) {
        found.left = std::min(found.left, static_cast<double>(x));
        found.right = std::max(found.right, x + 1.0);
        found.top = std::min(found.top, static_cast<double>(y));
        found.bottom = std::max(found.bottom, y + 1.0);
      }
  return found;
}

bool Inside(const Box& box, int x, int y, double margin) {
  return x >= box.left - margin && x < box.right + margin && y >= box.top - margin && y < box.bottom + margin;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UsrscriptExample, TheModuleCamerasRedSquareOverTheFilteredPicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the user-script example's pixels are");
  glimmora::testing::TempDir dir;
  RepeatRecording("face-walk", 1, dir / "recording");
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/usrscript", dir / "recording", dir / "out"));
  ASSERT_NO_FATAL_FAILURE(RenderRecording(dir / "recording", dir / "picture"));
  const std::vector<gpu::Image> out = RenderedFrames(dir / "out"), picture = RenderedFrames(dir / "picture");
  ASSERT_FALSE(out.empty());
  ASSERT_EQ(picture.size(), out.size());
  EXPECT_EQ(ReadFile(dir / "out/render.log").find("error:"), std::string::npos)
      << "no camera draws a target it samples";

  const Box square = PredictedSquare();
  const Box around{square.left - 30, square.top - 30, square.right + 30, square.bottom + 30};
  for (std::size_t k = 0; k < out.size(); ++k) {
    SCOPED_TRACE("output frame " + std::to_string(k));
    const gpu::Image &o = out[k], &p = picture[k];
    const Box red = RedBounds(o, around);
    EXPECT_NEAR(red.left, square.left, 1.0);
    EXPECT_NEAR(red.right, square.right, 1.0);
    EXPECT_NEAR(red.top, square.top, 1.0);
    EXPECT_NEAR(red.bottom, square.bottom, 1.0);
    // Off the square, the camera picture of this very frame, the right way up.
    int differing = 0, sampled = 0;
    for (int y = 2; y < o.height; y += 7)
      for (int x = 2; x < o.width; x += 7) {
        if (Inside(square, x, y, 2.0)) continue;
        ++sampled;
        differing += Difference(At(o, x, y), At(p, x, y)) > 3;
      }
    EXPECT_EQ(differing, 0) << "of " << sampled << " sampled pixels";
  }
}

}  // namespace
}  // namespace glimmora::behaviors::testing
