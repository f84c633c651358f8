// The fluid example package run as a user runs it (`glimmora render`): examples/fluid
// (tools/authoring/fluid_package.py) stirs its fluid with what moves in the frames and adds the
// picture's own colour where the motion starts dye, so a white square moving across a dark frame
// leaves a light trail behind it within reach of its path; frames that do not move come out as they
// went in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr int kSide = 96, kSquare = 20, kTop = 38, kStep = 8, kFrames = 4;

// Renders the frames (written as f0.png, f1.png, ... into the folder) through the example.
int Render(const testing::TempDir& dir, const std::vector<gpu::Image>& frames) {
  std::filesystem::create_directories(dir / "frames");
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(gpu::WritePng(dir / ("frames/f" + std::to_string(i) + ".png"), frames[i]));
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --package '" +
                              GLIMMORA_EXAMPLES_DIR + "/fluid' --frames '" + (dir / "frames") + "' --out '" +
                              (dir / "out") + "' --quiet 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

gpu::Image SquareAt(int left) {
  gpu::Image frame = testing::Solid(kSide, kSide, 12, 12, 12);
  for (int y = kTop; y < kTop + kSquare; ++y)
    for (int x = left; x < left + kSquare; ++x) std::fill_n(frame.at(x, y), 3, 255);
  return frame;
}

TEST(FluidExample, AMovingSquareLeavesALightTrailNearItsPathAndAStillFrameStaysAsItIs) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  {
    testing::TempDir dir;
    std::vector<gpu::Image> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back(SquareAt(8 + kStep * i));
    ASSERT_EQ(Render(dir, frames), 0);
    const auto out = gpu::LoadImageFile(dir / ("out/f" + std::to_string(kFrames - 1) + ".png"));
    ASSERT_TRUE(out);
    const int right = 8 + kStep * (kFrames - 1) + kSquare;  // the path: x from 8 to right
    int trail = 0, astray = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int lifted = out->at(x, y)[1] - 12;
        if (lifted < 30 || (x >= right - kSquare && x < right && y >= kTop && y < kTop + kSquare)) continue;
        const int dx = std::max({8 - x, 0, x - right}), dy = std::max({kTop - y, 0, y - (kTop + kSquare)});
        (std::hypot(dx, dy) <= 20 ? trail : astray) += 1;
      }
    EXPECT_GT(trail, 30) << "a light trail behind the square";
    EXPECT_EQ(astray, 0) << "nothing lit far from the path";
  }
  testing::TempDir dir;
  const gpu::Image still = testing::Gradient(kSide, kSide);
  ASSERT_EQ(Render(dir, std::vector<gpu::Image>(kFrames, still)), 0);
  const auto out = gpu::LoadImageFile(dir / ("out/f" + std::to_string(kFrames - 1) + ".png"));
  ASSERT_TRUE(out);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(out->at(x, y)[c], still.at(x, y)[c], 2) << x << "," << y;
}

}  // namespace
}  // namespace glimmora::host
