// The denoise test page as a user runs it through the desktop host (`glimmora render --entry
// denoise_test`): the noisy frames of comm:documents/noise/ played by the desktop's recorded source
// without --frames, the football loaded at start-up, the filter smoothing the grain until the press
// of examples/denoisetest/host.txt at frame 6 switches it off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::imageeffect {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The mean step between horizontally neighbouring pixels (red channel): grain raises it, smoothing
// takes it down.
std::optional<double> Roughness(const std::string& file) {
  const std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  if (!image || image->width < 2) return std::nullopt;
  double sum = 0;
  std::size_t n = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 1; x < image->width; ++x, ++n)
      sum += std::abs(static_cast<int>(image->at(x, y)[0]) - static_cast<int>(image->at(x - 1, y)[0]));
  return sum / static_cast<double>(n);
}

TEST(DenoiseHostRun, TheFilterSmoothsTheGrainUntilThePressSwitchesItOff) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the denoise test page");
  testing::TempDir dir;
  const std::string command = std::string("cd '") + GLIMMORA_EXAMPLES_DIR + "/..' && '" + GLIMMORA_HOST +
                              "' render --entry denoise_test --host examples/denoisetest/host.txt --count 12 "
                              "--size 180x320 --out '" +
                              (dir / "out") + "' >/dev/null";
  const testing::HostRun run = testing::RunShell(command, dir / "stderr.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = testing::ReadText(dir / "out/render.log");
  EXPECT_EQ(Count(log, "AddAsynchronousUpdateCallback"), 1u) << log;
  EXPECT_EQ(Count(log, "turn off the denoise node: "), 1u) << log;
  EXPECT_EQ(Count(log, "turn on the denoise node: "), 0u) << log;
  EXPECT_EQ(Count(log, "no desktop detection source"), 0u) << log;
  const std::string host = testing::ReadText(dir / "out/host.log");
  EXPECT_EQ(Count(host, "error"), 0u) << host;

  // Frames 2 to 5 smoothed, 6 to 11 with their grain: the same walk, so the step between neighbours
  // tells the two apart whatever the face's place.
  for (int smoothed : {2, 5})
    for (int grainy : {6, 11}) {
      char a[32], b[32];
      std::snprintf(a, sizeof a, "out/frame%04d.png", smoothed);
      std::snprintf(b, sizeof b, "out/frame%04d.png", grainy);
      const std::optional<double> before = Roughness(dir / a), after = Roughness(dir / b);
      ASSERT_TRUE(before && after) << a << " " << b;
      EXPECT_LT(*before * 1.5, *after) << a << " against " << b;
    }
}

}  // namespace
}  // namespace glimmora::pages::imageeffect
