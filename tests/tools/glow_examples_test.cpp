// The light-ray and reflection example packages run as a user runs them (`glimmora render`):
// examples/shinelight (tools/authoring/shinelight_package.py) adds warm rays that run from a white
// patch away from the centre (0, 0.3) and leaves a frame without highlights as it is; examples/reflection
// (tools/authoring/reflection_package.py) draws its two cards over the frame and mirrors the upright
// card in the floor below it, and nothing else; examples/enhance (tools/authoring/enhance_package.py)
// enhances the left half of a low-contrast frame (its spread grows) and leaves the right half as it is
// but for the clarity pass, which keeps a smooth frame; examples/bloom (tools/authoring/bloom_package.py)
// gives a bright patch a gold halo and leaves a dark frame as it is; examples/hdrbloom
// (tools/authoring/hdrbloom_package.py) gives a bright patch a halo and darkens the corners.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

using testing::HostRun;

HostRun RunHost(const testing::TempDir& dir, const std::string& package, const gpu::Image& frame) {
  EXPECT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const std::string err = dir / "stderr.txt";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --package '" +
                              GLIMMORA_EXAMPLES_DIR + "/" + package + "' --frames '" + (dir / "frame.png") +
                              "' --out '" + (dir / "out") + "'";
  return testing::RunShell(command, err);
}

TEST(GlowExamples, TheLightRaysRunFromTheHighlightsAwayFromTheCentre) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  constexpr int kWidth = 96, kHeight = 96;
  {
    // No pixel above the threshold 0.9: the frame comes out as it went in.
    testing::TempDir dir;
    const gpu::Image frame = testing::Solid(kWidth, kHeight, 120, 90, 200);
    const HostRun run = RunHost(dir, "shinelight", frame);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = gpu::LoadImageFile(dir / "out/frame.png");
    ASSERT_TRUE(out);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], frame.at(x, y)[c], 1) << x << "," << y;
  }
  // A white patch on black, right of and below the centre (0, 0.3): at pixel (48, 34).
  testing::TempDir dir;
  gpu::Image frame = testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 60; y < 68; ++y)
    for (int x = 64; x < 72; ++x) std::fill_n(frame.at(x, y), 3, 255);
  const HostRun run = RunHost(dir, "shinelight", frame);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  // Beyond the patch, on the line from the centre through it: warm light (red over green over blue).
  const std::uint8_t* beyond = out->at(80, 84);
  EXPECT_GT(beyond[0], 12);
  EXPECT_GT(beyond[0], beyond[1]);
  EXPECT_GT(beyond[1], beyond[2]);
  // Between the centre and the patch, and across from it, the frame stays black.
  for (auto [x, y] : {std::pair{52, 42}, std::pair{30, 20}, std::pair{20, 80}, std::pair{90, 10}})
    for (int c = 0; c < 3; ++c) EXPECT_LE(out->at(x, y)[c], 1) << x << "," << y;
}

TEST(GlowExamples, TheFloorMirrorsTheUprightCardAndNothingElse) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  constexpr int kWidth = 128, kHeight = 128;
  testing::TempDir dir;
  const gpu::Image frame = testing::Solid(kWidth, kHeight, 30, 50, 90);
  const HostRun run = RunHost(dir, "reflection", frame);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  // World (x, y) in the view two units across, y up, to pixels.
  auto px = [&](double x) { return static_cast<int>((x + 1) / 2 * kWidth); };
  auto py = [&](double y) { return static_cast<int>((1 - y) / 2 * kHeight); };
  const int floorRGB[3] = {61, 61, 69}, cardRGB[3] = {240, 161, 61};  // 0.24, 0.27; 0.94, 0.63, 0.24
  // The card and the frame away from the floor, as drawn.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(out->at(px(0), py(0.3))[c], cardRGB[c], 2) << "card";
    EXPECT_NEAR(out->at(px(0.85), py(0.8))[c], frame.at(0, 0)[c], 1) << "frame";
    EXPECT_NEAR(out->at(px(-0.6), py(-0.45))[c], floorRGB[c], 2) << "floor beside the card's mirror";
  }
  // The floor below the card carries the card's colour.
  int brighter = 0, seen = 0;
  for (double y = -0.2; y >= -0.7; y -= 0.05)
    for (double x = -0.2; x <= 0.2; x += 0.05) {
      ++seen;
      const std::uint8_t* p = out->at(px(x), py(y));
      if (p[0] > floorRGB[0] + 60 && p[1] > floorRGB[1] + 30) ++brighter;
    }
  EXPECT_GE(brighter, seen * 8 / 10);
}

TEST(GlowExamples, TheEnhancementSweepsTheLeftHalfAndKeepsTheRightHalf) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  constexpr int kWidth = 128, kHeight = 128;
  testing::TempDir dir;
  gpu::Image frame = testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      std::fill_n(frame.at(x, y), 3, static_cast<std::uint8_t>(100 + 40 * y / (kHeight - 1)));
  const HostRun run = RunHost(dir, "enhance", frame);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  int lowest = 255, highest = 0, frameLowest = 255, frameHighest = 0;
  for (int y = 4; y < kHeight - 4; ++y) {
    frameLowest = std::min<int>(frameLowest, frame.at(0, y)[1]);
    frameHighest = std::max<int>(frameHighest, frame.at(0, y)[1]);
    for (int x = kWidth / 2 + 2; x < kWidth - 4; ++x)
      ASSERT_NEAR(out->at(x, y)[1], frame.at(x, y)[1], 2) << x << "," << y;
    for (int x = 4; x < kWidth / 2 - 2; ++x) {
      lowest = std::min<int>(lowest, out->at(x, y)[1]);
      highest = std::max<int>(highest, out->at(x, y)[1]);
    }
  }
  EXPECT_GT(highest - lowest, (frameHighest - frameLowest) * 6 / 5) << "the enhanced half spreads wider";
}

TEST(GlowExamples, TheBloomsGiveABrightPatchAGoldHaloAndLeaveADarkFrame) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  constexpr int kSide = 256;
  {
    testing::TempDir dir;
    const gpu::Image frame = testing::Solid(kSide, kSide, 40, 40, 40);
    const HostRun run = RunHost(dir, "bloom", frame);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = gpu::LoadImageFile(dir / "out/frame.png");
    ASSERT_TRUE(out);
    for (int y = 0; y < kSide; y += 5)
      for (int x = 0; x < kSide; x += 5)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], 40, 1) << x << "," << y;
  }
  testing::TempDir dir;
  gpu::Image frame = testing::Solid(kSide, kSide, 40, 40, 40);
  for (int y = 124; y < 132; ++y)
    for (int x = 124; x < 132; ++x) std::fill_n(frame.at(x, y), 3, 255);
  const HostRun run = RunHost(dir, "bloom", frame);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  const std::uint8_t* halo = out->at(132 + 12, 128);
  EXPECT_GT(halo[0], 40 + 10);
  EXPECT_GT(halo[0], halo[2]) << "gold: red over blue";
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out->at(10, 10)[c], 40, 1);
}

TEST(GlowExamples, TheFloatingPointBloomsGiveABrightPatchAHaloAndDarkenTheCorners) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  constexpr int kSide = 256;
  {
    // A flat frame: the vignette (intensity 0.4) keeps 1 - 2 (0.5 * 0.4)^2 = 0.92 of the light in a
    // corner, 1 - (0.45 * 0.4)^2 = 0.97 of it midway along the top edge, all of it in the centre.
    testing::TempDir dir;
    const HostRun run = RunHost(dir, "hdrbloom", testing::Solid(kSide, kSide, 200, 200, 200));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = gpu::LoadImageFile(dir / "out/frame.png");
    ASSERT_TRUE(out);
    const int centre = out->at(kSide / 2, kSide / 2)[1], edge = out->at(kSide / 2, 12)[1];
    for (auto [x, y] :
         {std::pair{1, 1}, std::pair{kSide - 2, 1}, std::pair{1, kSide - 2}, std::pair{kSide - 2, kSide - 2}})
      EXPECT_LT(out->at(x, y)[1] + 3, edge) << x << "," << y;
    EXPECT_LE(edge, centre);
  }
  testing::TempDir dir;
  gpu::Image frame = testing::Solid(kSide, kSide, 40, 40, 40);
  for (int y = 116; y < 140; ++y)
    for (int x = 116; x < 140; ++x) std::fill_n(frame.at(x, y), 3, 255);
  const HostRun run = RunHost(dir, "hdrbloom", frame);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  EXPECT_GT(out->at(140 + 8, 128)[1], out->at(200, 128)[1] + 5) << "the halo";
  EXPECT_NEAR(out->at(200, 128)[1], out->at(56, 128)[1], 1) << "the same on either side far away";
}

}  // namespace
}  // namespace glimmora::host
