// The example skin smoothing package (examples/smoothskin, "smooth" with `intensity` 0.8) rendered
// by `glimmora render` over face-grain (a drawn face of skin (236, 196, 160) with a grain of
// -12..+12 on every channel alike, over a blue-grey backdrop) at four times the recording's size,
// beside the bare recording at that size. Which pixels are skin comes from the documented YCbCr skin
// test and how far the passes reach from the steps: the frame blur and the high pass's blur each
// reach 4 taps of 5 pixels, the mask blur 4 taps of 2 pixels.
//   - a cheek: pixels whose neighbourhood out to 40 pixels is all grainy skin; their variance about
//     the skin colour falls below half the input's;
//   - the jaw: below the face's middle, the first pixel of each column that is no skin; the red
//     step between 8 pixels above and 8 below it keeps within 10% of the input's;
//   - the backdrop: pixels with no skin within 48 pixels stay as they were (+-2).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr int kSkin[3] = {236, 196, 160};

bool Render(const testing::TempDir& dir, const std::string& args) {
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-grain";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --frames '" + recording +
                              "/frames' --points '" + recording + "/point.txt' --size 720x1280 --quiet " +
                              args + " 2>'" + (dir / "stderr.txt") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The skin test, well inside its ranges (its borders are softened over 4 levels).
bool IsSkin(const std::uint8_t* p) {
  const double cb = 128 - 0.168736 * p[0] - 0.331264 * p[1] + 0.5 * p[2];
  const double cr = 128 + 0.5 * p[0] - 0.418688 * p[1] - 0.081312 * p[2];
  return cb >= 81 && cb <= 123 && cr >= 137 && cr <= 169;
}
bool NoSkinNear(const std::uint8_t* p) {
  const double cb = 128 - 0.168736 * p[0] - 0.331264 * p[1] + 0.5 * p[2];
  const double cr = 128 + 0.5 * p[0] - 0.418688 * p[1] - 0.081312 * p[2];
  return cb < 73 || cb > 131 || cr < 129 || cr > 177;
}

// Every pixel of the square of `reach` about (x, y), sampled every 8 pixels, passes `test` (and lies
// inside the picture).
template <class Test>
bool AllAround(const gpu::Image& image, int x, int y, int reach, Test test) {
  for (int dy = -reach; dy <= reach; dy += 8)
    for (int dx = -reach; dx <= reach; dx += 8) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= image.width || v >= image.height || !test(image.at(u, v))) return false;
    }
  return true;
}

bool GrainySkin(const std::uint8_t* p) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - kSkin[c]) > 14) return false;
  return IsSkin(p);
}

TEST(SmoothSkinExample, TheGrainLeavesTheCheeksWhileTheJawAndTheBackdropStay) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  ASSERT_TRUE(Render(dir, "--out '" + (dir / "bare") + "'")) << dir / "stderr.txt";
  ASSERT_TRUE(Render(dir, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/smoothskin' --out '" +
                              (dir / "smooth") + "'"));
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    SCOPED_TRACE(name);
    const auto in = gpu::LoadImageFile(dir / ("bare/" + std::string(name) + ".png"));
    const auto out = gpu::LoadImageFile(dir / ("smooth/" + std::string(name) + ".png"));
    ASSERT_TRUE(in && out);
    ASSERT_EQ(in->width, 720);
    ASSERT_EQ(out->width, in->width);
    ASSERT_EQ(out->height, in->height);

    double before = 0, after = 0, sumX = 0, sumY = 0;
    int cheek = 0, skin = 0, backdrop = 0, worst = 0;
    for (int y = 0; y < in->height; y += 2)
      for (int x = 0; x < in->width; x += 2) {
        const std::uint8_t *p = in->at(x, y), *q = out->at(x, y);
        if (IsSkin(p)) {
          sumX += x;
          sumY += y;
          ++skin;
        }
        if (AllAround(*in, x, y, 40, GrainySkin)) {
          before += (p[0] - kSkin[0]) * (p[0] - kSkin[0]);
          after += (q[0] - kSkin[0]) * (q[0] - kSkin[0]);
          ++cheek;
        } else if (AllAround(*in, x, y, 48, NoSkinNear)) {
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
          ++backdrop;
        }
      }
    ASSERT_GT(cheek, 50);
    EXPECT_LT(after / cheek, before / cheek / 2) << "variance " << before / cheek << " -> " << after / cheek;
    ASSERT_GT(backdrop, in->width * in->height / 8);
    EXPECT_LE(worst, 2) << "the backdrop";

    // The jaw, in the columns about the face's middle.
    ASSERT_GT(skin, 1000);
    const int middleX = static_cast<int>(sumX / skin), middleY = static_cast<int>(sumY / skin);
    double stepIn = 0, stepOut = 0;
    int columns = 0;
    for (int x = middleX - 60; x <= middleX + 60; x += 4) {
      int y = middleY + 40;
      while (y < in->height && IsSkin(in->at(x, y))) ++y;
      if (y + 8 >= in->height) continue;
      stepIn += in->at(x, y - 8)[0] - in->at(x, y + 8)[0];
      stepOut += out->at(x, y - 8)[0] - out->at(x, y + 8)[0];
      ++columns;
    }
    ASSERT_GT(columns, 20);
    EXPECT_GT(stepIn / columns, 60) << "the jaw stands out from the backdrop";
    EXPECT_NEAR(stepOut, stepIn, 0.1 * stepIn) << "the jaw's edge";
  }
}

}  // namespace
}  // namespace glimmora::host
