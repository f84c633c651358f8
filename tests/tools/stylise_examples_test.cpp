// The stylisation example packages run as a user runs them (`glimmora render`), their pixels
// predicted from the filters' formulas (docs/formats.md): examples/stylise
// (tools/authoring/stylise_package.py: "toon", then "outline_expand" with sigma 1.5) draws a step as
// one dark line on white; examples/halftone ("lightdot", radius 0.006 and spacing 0.012 of the
// width, turned 45 degrees) draws flat grey as dots, one per cell of the screen; and the halftone's
// scene with its filter swapped for "findedge" (the package path of a scene-stored edge filter)
// draws a step as a bright column on black.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

using testing::HostRun;

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HostRun RunHost(const testing::TempDir& dir, const std::string& package, const gpu::Image& frame) {
  EXPECT_TRUE(gpu::WritePng(dir / "frame.png", frame));
  const std::string err = dir / "stderr.txt";
  return testing::RunShell(std::string("'") + GLIMMORA_HOST + "' render --package '" + package +
                               "' --frames '" + (dir / "frame.png") + "' --out '" + (dir / "out") + "'",
                           err);
}

std::string Example(const char* name) {
  return std::string(GLIMMORA_EXAMPLES_DIR) + "/" + name;
}

// Two flat halves parted by a vertical edge at x = width / 2.
gpu::Image Step(int width, int height, std::uint8_t left, std::uint8_t right) {
  gpu::Image frame = testing::Solid(width, height, right, right, right);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x)
      for (int c = 0; c < 3; ++c) frame.at(x, y)[c] = left;
  return frame;
}

// Toon puts 230 and 40 on the levels 0.875 and 0.125 (223 and 32) with black outlines on the step's
// two columns (47 and 48); the outlines of that picture lie where the bright side meets the black
// columns (between 46 and 47: a full step, edge magnitude 1 on both sides), widened by the 1.5 px
// ring over columns 45 to 48, and everything 6 px and more from there is white.
TEST(StyliseExamples, TheStyliseExampleDrawsAStepAsOneDarkLineOnWhite) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 96, kHeight = 64;
  const HostRun run = RunHost(dir, Example("stylise"), Step(kWidth, kHeight, 230, 40));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  for (int y = 4; y < kHeight - 4; y += 7) {
    for (int x = 0; x < kWidth; ++x) {
      const double distance = std::abs(x + 0.5 - (kWidth / 2 - 1));
      const int v = out->at(x, y)[0];
      if (distance >= 6) {
        ASSERT_GE(v, 250) << "white away from the line at " << x << "," << y;
      } else if (distance <= 2) {
        ASSERT_LE(v, 40) << "the line at " << x << "," << y;
      }
    }
  }
}

// Counts the 4-connected groups of pixels whose red lies below `below`.
int Blobs(const gpu::Image& image, int below) {
  std::vector<char> seen(static_cast<std::size_t>(image.width) * image.height, 0);
  int blobs = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto index = [&](int px, int py) { return static_cast<std::size_t>(py) * image.width + px; };
      if (seen[index(x, y)] || image.at(x, y)[0] >= below) continue;
      ++blobs;
      stack.push_back({x, y});
      seen[index(x, y)] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [nx, ny] : next)
          if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && !seen[index(nx, ny)] &&
              image.at(nx, ny)[0] < below) {
            seen[index(nx, ny)] = 1;
            stack.push_back({nx, ny});
          }
      }
    }
  return blobs;
}

// Over flat grey 128 at 360 x 640 the screen's cells are 0.012 x 360 = 4.32 px across: a dot of the
// grey (radius r = 2.16 px, soft over r / 4 on each side) in each, on white paper. Each dot's core,
// where it is the grey itself, is a disc of about r - r / 4 = 1.62 px: it holds a pixel centre, and
// two cores' pixels never touch (1.62 + 1 + 1.62 < 4.32). The cells over the frame number
// 360 x 640 / 4.32^2, give or take the rows and columns cut by its border.
TEST(StyliseExamples, TheHalftoneExampleDrawsOneDotPerCellOfItsTurnedScreen) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  constexpr int kWidth = 360, kHeight = 640;
  const HostRun run = RunHost(dir, Example("halftone"), testing::Solid(kWidth, kHeight, 128, 128, 128));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  const double cell = 0.012 * kWidth;
  const double predicted = kWidth * kHeight / (cell * cell);
  const double border = kWidth / cell + kHeight / cell;
  EXPECT_NEAR(Blobs(*out, 129), predicted, border);
  int paper = 0, ink = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      paper += out->at(x, y)[0] >= 250;
      ink += out->at(x, y)[0] < 192;
    }
  // A dot of radius half the spacing covers pi / 4 of its cell up to half cover; paper is left at
  // the cells' corners.
  EXPECT_GT(ink, kWidth * kHeight / 2);
  EXPECT_GT(paper, kWidth * kHeight / 20);
}

TEST(StyliseExamples, AnEdgeFilterStoredInAPackageSceneDrawsAStepAsABrightColumn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the package");
  testing::TempDir dir;
  const fs::path package = dir.path() / "package";
  fs::copy(Example("halftone"), package, fs::copy_options::recursive);
  const std::string json = dir / "scene.json";
  ASSERT_EQ(Shell("'" + std::string(GLIMMORA_HOST) + "' bundle dump '" + (package / "scene.bundle").string() +
                  "' > '" + json + "'"),
            0);
  std::string text;
  {
    std::ifstream in(json);
    text = {std::istreambuf_iterator<char>(in), {}};
  }
  const std::string from = "posteffect/lightdot", to = "posteffect/findedge";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), to);
  std::ofstream(json) << text;
  ASSERT_EQ(Shell("'" + std::string(GLIMMORA_HOST) + "' bundle encode '" + json + "' '" +
                  (package / "scene.bundle").string() + "' > /dev/null"),
            0);
  constexpr int kWidth = 96, kHeight = 64;
  const HostRun run = RunHost(dir, package.string(), Step(kWidth, kHeight, 255, 0));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = gpu::LoadImageFile(dir / "out/frame.png");
  ASSERT_TRUE(out);
  for (int y = 2; y < kHeight - 2; y += 5)
    for (int x = 0; x < kWidth; ++x) {
      const bool edge = x == kWidth / 2 - 1 || x == kWidth / 2;
      for (int c = 0; c < 3; ++c) {
        if (edge) {
          ASSERT_GE(out->at(x, y)[c], 250) << x << "," << y;
        } else {
          ASSERT_LE(out->at(x, y)[c], 5) << x << "," << y;
        }
      }
    }
}

}  // namespace
}  // namespace glimmora::host
