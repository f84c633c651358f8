// examples/sceneutilities rendered over examples/recordings/face-walk played four times over (48
// output frames at 1/30 s), beside the recording rendered without a package (the camera picture as
// drawn). Quads are the clip-space square scaled by their half size, placed in the two-unit view;
// output frame k stands at k / 30 s on the frame clock (its first update moves the clock by 1/30 s,
// none in frame 0).
// - The flip-book (magenta, Animation_AutoPlay with Delay 1) is drawn only while it plays: not before
//   more than a second has passed, in every frame after.
// - The scrolled quad shows the camera picture through uvscroll.material: at its texture coordinate
//   (u, v) (top left (0, 0)) the picture at (fract(u + 0.25 t), v), t = k / 30 the running time.
// - The HideOnAwake quad (yellow) is never drawn: the picture shows there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr int kFrames = 48;
constexpr double kScrollSpeed = 0.25;  // UV_SCROLL_SPEED's u, texture widths a second

struct Quad {
  double x, y, half;  // view units
  // The pixel at the quad's texture coordinate (u, v).
  double PixelX(double u) const { return (x - half + 2 * half * u + 1) * 0.5 * kOutputWidth; }
  double PixelY(double v) const { return (1 - (y + half - 2 * half * v)) * 0.5 * kOutputHeight; }
};
constexpr Quad kBook{-0.5, 0.5, 0.2}, kScroll{0.4, -0.4, 0.35}, kHidden{-0.5, -0.4, 0.2};

std::array<int, 3> At(const gpu::Image& image, double x, double y) {
  const int px = std::clamp(static_cast<int>(x), 0, image.width - 1);
  const int py = std::clamp(static_cast<int>(y), 0, image.height - 1);
  const std::uint8_t* p = image.at(px, py);
  return {p[0], p[1], p[2]};
}

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

bool IsMagenta(const std::array<int, 3>& c) {
  return Difference(c, {230, 40, 200}) <= 3;
}

// The mean difference over the quad's inside between the output and the picture scrolled by `offset`
// (texture widths); points near the wrap seam are left out.
double ScrollError(const gpu::Image& out, const gpu::Image& picture, double offset) {
  double sum = 0;
  int count = 0;
  for (int i = 1; i < 12; ++i)
    for (int j = 1; j < 12; ++j) {
      const double u = i / 12.0, v = j / 12.0;
      const double su = std::fmod(u + offset, 1.0);
      if (su < 0.03 || su > 0.97) continue;
      sum += Difference(At(out, kScroll.PixelX(u), kScroll.PixelY(v)),
                        At(picture, su * kOutputWidth, v * kOutputHeight));
      ++count;
    }
  return count ? sum / count : 1e9;
}

TEST(SceneUtilitiesExample, DelayedFlipBookScrolledPictureAndHiddenQuad) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the scene utilities example's pixels are");
  glimmora::testing::TempDir dir;
  RepeatRecording("face-walk", 4, dir / "recording");
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/sceneutilities", dir / "recording", dir / "out"));
  ASSERT_NO_FATAL_FAILURE(RenderRecording(dir / "recording", dir / "picture"));
  const std::vector<gpu::Image> out = RenderedFrames(dir / "out"), picture = RenderedFrames(dir / "picture");
  ASSERT_EQ(out.size(), static_cast<std::size_t>(kFrames));
  ASSERT_EQ(picture.size(), out.size());
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE("output frame " + std::to_string(k));
    const gpu::Image &o = out[static_cast<std::size_t>(k)], &p = picture[static_cast<std::size_t>(k)];
    const double t = k / 30.0;
    // The flip-book: frame 30 stands at one second exactly (strictly more plays), left to the clock's
    // rounding.
    const bool book = IsMagenta(At(o, kBook.PixelX(0.5), kBook.PixelY(0.5)));
    if (k != 30) {
      EXPECT_EQ(book, k > 30) << (k < 30 ? "held until a second has passed" : "playing");
    }
    // The scrolled picture, against the same picture unscrolled (which it must not match once moved).
    const double offset = std::fmod(kScrollSpeed * t, 1.0);
    const double error = ScrollError(o, p, offset);
    EXPECT_LT(error, 6.0) << "scrolled by " << offset;
    if (offset > 0.1 && offset < 0.9) {
      EXPECT_GT(ScrollError(o, p, 0.0), error + 2.0) << "it moves";
    }
    // The hidden quad.
    for (const double u : {0.25, 0.5, 0.75})
      EXPECT_LE(Difference(At(o, kHidden.PixelX(u), kHidden.PixelY(0.5)),
                           At(p, kHidden.PixelX(u), kHidden.PixelY(0.5))),
                3)
          << "never drawn";
  }
}

}  // namespace
}  // namespace glimmora::behaviors::testing
