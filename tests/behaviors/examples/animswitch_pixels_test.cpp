// examples/animswitch rendered over examples/recordings/face-walk played four times over (48 output
// frames at 1/30 s). Output frame k stands at t = k / 30 s on the frame clock (its first update moves
// the clock by 1/30 s, none in frame 0), and MotionSwitchLogic starts the machine in frame 0 with clip
// 1, "wave", looping. The hand square (HAND_HALF 0.1 about the hand joint) follows the clip's key
// frames: the joint's x goes linearly 0.3 -> 0.7 over 0.5 s and back to 0.3 at 1 s, y stays 0.1. The
// importer samples the clip at 30 frames a second (31 frames), so the clip lasts 31 / 30 s, its last
// frame held for the last 1 / 30 s, and then it starts again. The body rectangle never moves.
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
constexpr double kHandHalf = 0.1, kHandY = 0.1;
constexpr double kClipSeconds = 31.0 / 30.0;

double PixelX(double x) {
  return (x + 1) * 0.5 * kOutputWidth;
}
double PixelY(double y) {
  return (1 - y) * 0.5 * kOutputHeight;
}

// The hand joint's x at time t of the looping clip, from its keys.
double HandX(double t) {
  const double s = std::min(std::fmod(t, kClipSeconds), 1.0);
  return s <= 0.5 ? 0.3 + 0.8 * s : 0.3 + 0.8 * (1.0 - s);
}

bool IsHand(const std::uint8_t* p) {
  return p[0] > 180 && p[1] < 110 && p[2] < 100;
}
bool IsBody(const std::uint8_t* p) {
  return p[0] < 90 && p[1] > 50 && p[1] < 130 && p[2] > 180;
}

// The first and last columns of the hand's colour along the row, inside [from, to).
std::pair<int, int> HandSpan(const gpu::Image& image, int row, int from, int to) {
  int first = -1, last = -1;
  for (int x = std::max(from, 0); x < std::min(to, image.width); ++x)
    if (IsHand(image.at(x, row))) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST(AnimSwitchExample, TheHandFollowsTheDefaultClipsKeyFramesAndLoopsAtItsEnd) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the animation switch example's pixels are");
  glimmora::testing::TempDir dir;
  RepeatRecording("face-walk", 4, dir / "recording");
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/animswitch", dir / "recording", dir / "out"));
  const std::vector<gpu::Image> out = RenderedFrames(dir / "out");
  ASSERT_EQ(out.size(), static_cast<std::size_t>(kFrames));
  const int row = static_cast<int>(PixelY(kHandY));
  const int from = static_cast<int>(PixelX(0.05)), to = static_cast<int>(PixelX(0.95));
  double farthest = 0;
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE("output frame " + std::to_string(k));
    const gpu::Image& o = out[static_cast<std::size_t>(k)];
    const double x = HandX(k / 30.0);
    farthest = std::max(farthest, x);
    const auto [first, last] = HandSpan(o, row, from, to);
    ASSERT_GE(first, 0) << "the hand is drawn on its row";
    // One frame of the clip moves the hand by 0.4 / 15 view units, about 4.8 pixels.
    EXPECT_NEAR(first, PixelX(x - kHandHalf), 1.5);
    EXPECT_NEAR(last + 1, PixelX(x + kHandHalf), 1.5);
    // Its top and bottom edges stay where the clip keeps y.
    const int column = static_cast<int>(PixelX(x));
    EXPECT_TRUE(IsHand(o.at(column, static_cast<int>(PixelY(kHandY + kHandHalf)) + 2)));
    EXPECT_TRUE(IsHand(o.at(column, static_cast<int>(PixelY(kHandY - kHandHalf)) - 2)));
    EXPECT_FALSE(IsHand(o.at(column, static_cast<int>(PixelY(kHandY + kHandHalf)) - 3)));
    EXPECT_FALSE(IsHand(o.at(column, static_cast<int>(PixelY(kHandY - kHandHalf)) + 3)));
    // The body, skinned to the root joint, stays put.
    EXPECT_TRUE(IsBody(o.at(static_cast<int>(PixelX(-0.2)), static_cast<int>(PixelY(-0.35)))));
  }
  EXPECT_NEAR(farthest, 0.7, 1e-9) << "the frames pass the clip's turning point";
  // Frames 31 on replay frames 0 on: the clip looped.
  for (int k = 31; k < kFrames; ++k) {
    const auto [a, b] = HandSpan(out[static_cast<std::size_t>(k)], row, from, to);
    const auto [c, d] = HandSpan(out[static_cast<std::size_t>(k - 31)], row, from, to);
    EXPECT_NEAR(a, c, 1) << "frame " << k;
    EXPECT_NEAR(b, d, 1) << "frame " << k;
  }
}

}  // namespace
}  // namespace glimmora::behaviors::testing
