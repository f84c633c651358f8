// A recording played through the host API pairs each picture with its own point line, whatever the
// host's clock does between frames: frames 1 and 2 have their face at the top left, 3 and 4 at the
// bottom right, and so on; the debug points (green) drawn over frame k (red 20 k) lie where line k
// puts the face, also when a frame moves on by two pictures, so that the one between is never shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "detection/support/recorded_frames.h"
#include "glimmora/glimmora.h"
#include "host_view.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora {
namespace {

constexpr int kSize = 32;
constexpr int kFrames = 8;

// Where line k puts the face's landmark 0, in the recording's 720 x 1280 pixels.
bool TopLeft(int frame) {
  return ((frame - 1) / 2) % 2 == 0;
}

bool GreenWithin(const Pixels& pixels, int x0, int y0, int x1, int y1) {
  for (int y = std::max(y0, 0); y <= std::min(y1, pixels.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, pixels.width - 1); ++x) {
      const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
      if (p[1] > 200 && p[0] < 90 && p[2] < 90) return true;
    }
  return false;
}

TEST(RecordedPairingPixels, EachPictureShowsWithItsOwnPointLineWhateverTheClockDoes) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the recording's pixels");
  for (const double step : {1.0 / 30.0, 2.0 / 30.0, 0.5 / 30.0}) {
    SCOPED_TRACE("a frame moves on by " + std::to_string(step * 30) + " pictures");
    testing::TempDir dir;
    detection::testing::WriteJpegFrames(dir.path() / "frames", kFrames, kSize, kSize);
    std::string lines;
    for (int k = 1; k <= kFrames; ++k)
      lines += "1" +
               detection::testing::PersonBlock(0, -1, 0, TopLeft(k) ? 50.0f : 500.0f,
                                               TopLeft(k) ? 50.0f : 900.0f) +
               "\n";
    const std::string points = dir.Write("point.txt", lines);
    double now = 1.0;
    auto effects =
        std::make_unique<Glimmora>(HostOptions{.graphics = Graphics::Headless,
                                               .width = kSize,
                                               .height = kSize,
                                               .clock = [&now] { return now; },
                                               .waitForLoads = true,
                                               .detection = DesktopDetection::Recorded,
                                               .recording = {.frames = dir / "frames", .points = points},
                                               .log = [](LogLevel, std::string_view) {}});
    ASSERT_TRUE(effects->Draws());
    auto view = std::make_unique<testing::HostView>(kSize, kSize);
    ASSERT_TRUE(effects->Initialize());
    ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
    effects->Settle();
    int checked = 0;
    for (int n = 0; n < 10; ++n) {
      now += step;
      effects->Frame();
      const std::optional<Pixels> pixels = effects->ReadPixels();
      ASSERT_TRUE(pixels);
      // The picture's frame by its red (20 k), read in a corner the face never covers.
      const std::uint8_t* corner = &pixels->rgba[(static_cast<std::size_t>(kSize - 2) * kSize + 1) * 4];
      const int frame = static_cast<int>(std::lround(corner[0] / 20.0));
      if (frame < 1 || frame > kFrames) continue;
      ++checked;
      // Landmarks 0 to 105 of a line lie from its landmark 0 to 105 px right and 210 px down.
      const bool topLeft = TopLeft(frame);
      EXPECT_EQ(GreenWithin(*pixels, 1, 0, 8, 8), topLeft) << "frame " << frame << " at " << n;
      EXPECT_EQ(GreenWithin(*pixels, 21, 21, 28, 28), !topLeft) << "frame " << frame << " at " << n;
    }
    EXPECT_GT(checked, 5);
    view.reset();
    effects.reset();
  }
}

}  // namespace
}  // namespace glimmora
