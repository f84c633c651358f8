// The demo entries run as a user runs them, `glimmora render --entry NAME`: the physics demo's
// bodies falling onto the fixed box, seen through the debug view's outlines, and the pose demo over a
// recording's body points.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

constexpr int kWidth = 200, kHeight = 160;

std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int RunHost(const testing::TempDir& dir, const std::string& args) {
  const std::string command =
      std::string("'") + GLIMMORA_HOST + "' render " + args + " 2>'" + (dir / "stderr.txt") + "' >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pixel (column, row from the top) of a world point seen by the demo's camera: at (0, 5, 10)
// looking at the origin, up (0, 1, 0), a vertical field of 60 degrees, near 1 and far 1000.
glm::vec2 Pixel(const glm::vec3& p) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 5, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 projection =
      glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 1.0f, 1000.0f);
  const glm::vec4 clip = projection * view * glm::vec4(p, 1);
  return {(clip.x / clip.w + 1) * kWidth / 2, (1 - clip.y / clip.w) * kHeight / 2};
}

// Whether an outline pixel (green) lies within `radius` pixels of `at`.
bool OutlineNear(const gpu::Image& image, glm::vec2 at, int radius) {
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const std::uint8_t* p = image.at(x, y);
      if (p[1] > 128 && p[0] < 100 && p[2] < 100) return true;
    }
  return false;
}

// 90 frames at the host's 30 per second: the fixed box's top edges stay where the camera projects
// them; the capsule starts at (0, 4, 0) and has left it by the last frame, and the bodies lie on
// the box's top.
TEST(DemoEntriesRender, ThePhysicsDemoDropsItsBodiesOntoTheBox) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the physics demo");
  testing::TempDir dir;
  ASSERT_EQ(RunHost(dir, "--entry RigidCollision --count 90 --size " + std::to_string(kWidth) + "x" +
                             std::to_string(kHeight) + " --out '" + (dir / "out") + "'"),
            0)
      << Read(dir / "stderr.txt");
  const std::optional<gpu::Image> first = gpu::LoadImageFile(dir / "out/frame0000.png");
  const std::optional<gpu::Image> last = gpu::LoadImageFile(dir / "out/frame0089.png");
  ASSERT_TRUE(first && last);
  for (const gpu::Image* frame : {&*first, &*last})
    for (const glm::vec3 edge :
         {glm::vec3(0, -3, 2), glm::vec3(2, -3, 0), glm::vec3(-2, -3, 0), glm::vec3(0, -3, -2)})
      EXPECT_TRUE(OutlineNear(*frame, Pixel(edge), 2)) << edge.x << " " << edge.z;
  EXPECT_TRUE(OutlineNear(*first, Pixel({0, 4, 0}), 2)) << "the capsule at its start";
  EXPECT_FALSE(OutlineNear(*last, Pixel({0, 4, 0}), 3)) << "it fell";
  EXPECT_FALSE(OutlineNear(*last, Pixel({0, 1, 0}), 3)) << "nothing is left in the air";
  const std::string log = Read(dir / "out/render.log");
  EXPECT_NE(log.find("initialize done"), std::string::npos) << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

// The skeletal demo over its host file (a press at frame 12 drops the first skeleton, one at 20 makes
// both anew) runs its 30 frames to a clean end.
TEST(DemoEntriesRender, TheSkeletalDemoRunsItsTouchesToACleanEnd) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the skeletal demo");
  testing::TempDir dir;
  ASSERT_EQ(RunHost(dir, std::string("--entry spine --host '") + GLIMMORA_EXAMPLES_DIR +
                             "/demos/spine.txt' --count 30 --size 90x160 --out '" + (dir / "out") + "'"),
            0)
      << Read(dir / "stderr.txt");
  const std::string log = Read(dir / "out/render.log");
  EXPECT_NE(log.find("initialize done"), std::string::npos) << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  EXPECT_TRUE(gpu::LoadImageFile(dir / "out/frame0029.png"));
}

// The parallax demo over its host file: the picture stands still until the drag (frames 0 and 3 are
// the same) and has moved by its end (frame 19).
TEST(DemoEntriesRender, TheParallaxPictureMovesWithTheDrag) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the parallax demo");
  testing::TempDir dir;
  ASSERT_EQ(RunHost(dir, std::string("--entry parallax --host '") + GLIMMORA_EXAMPLES_DIR +
                             "/demos/parallax.txt' --count 20 --size 360x640 --out '" + (dir / "out") + "'"),
            0)
      << Read(dir / "stderr.txt");
  const std::optional<gpu::Image> first = gpu::LoadImageFile(dir / "out/frame0000.png");
  const std::optional<gpu::Image> still = gpu::LoadImageFile(dir / "out/frame0003.png");
  const std::optional<gpu::Image> last = gpu::LoadImageFile(dir / "out/frame0019.png");
  ASSERT_TRUE(first && still && last);
  EXPECT_EQ(first->pixels, still->pixels);
  EXPECT_NE(first->pixels, last->pixels);
  const std::string log = Read(dir / "out/render.log");
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

// The numbers of every log line that starts with `prefix`, line after line.
std::vector<std::vector<double>> NumbersAfter(const std::string& log, const std::string& prefix) {
  std::vector<std::vector<double>> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    std::istringstream numbers(line.substr(at + prefix.size()));
    lines.emplace_back(std::istream_iterator<double>(numbers), std::istream_iterator<double>());
  }
  return lines;
}

// The pose the demonstration network gives 14 body points (x, y): each point with the depth
// max(0, y / 2), then twice the points' centroid with its depth.
std::vector<double> Lifted(const std::vector<double>& points) {
  std::vector<double> pose;
  double cx = 0, cy = 0;
  for (std::size_t k = 0; k < 14; ++k) {
    const double x = points[2 * k], y = points[2 * k + 1];
    pose.insert(pose.end(), {x, y, std::max(0.0, y / 2)});
    cx += x / 14;
    cy += y / 14;
  }
  for (int twice = 0; twice < 2; ++twice) pose.insert(pose.end(), {cx, cy, std::max(0.0, cy / 2)});
  return pose;
}

// The pose demo over a recording with body points: --exec's Estimates sees image 1 (the recording
// plays from it once the page is made), the host file's one after frame F image F + 1; each logs
// the pose that the network's formula gives that image's line of the body point file.
TEST(DemoEntriesRender, ThePoseDemoLiftsEachRecordedImagesBodyPoints) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pose demo");
  testing::TempDir dir;
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/pose-walk";
  ASSERT_EQ(RunHost(dir, "--entry pose3dtest --frames '" + recording + "/frames' --body '" + recording +
                             "/body.txt' --host '" + GLIMMORA_EXAMPLES_DIR +
                             "/demos/pose.txt' --exec 'Estimates()' --count 6 --size 90x160 --out '" +
                             (dir / "out") + "'"),
            0)
      << Read(dir / "stderr.txt");
  const std::string log = Read(dir / "out/render.log");
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  // Each line of the body point file: 14 points (x, y) and a score.
  const std::vector<std::vector<double>> images = NumbersAfter(Read(recording + "/body.txt"), "");
  ASSERT_EQ(images.size(), 6u);
  for (const std::vector<double>& line : images) ASSERT_EQ(line.size(), 29u);
  const std::vector<std::vector<double>> poses = NumbersAfter(log, "pose3dtest: 16 joints (x, y, z):");
  const std::size_t seen[] = {0, 0, 1, 2, 3, 4, 5};  // --exec, then after frames 0 to 5
  ASSERT_EQ(poses.size(), std::size(seen)) << log;
  for (std::size_t call = 0; call < poses.size(); ++call) {
    const std::vector<double> expected = Lifted(images[seen[call]]);
    ASSERT_EQ(poses[call].size(), expected.size()) << "call " << call;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(poses[call][i], expected[i], 1e-3 * (1 + std::abs(expected[i])))
          << "call " << call << " " << i;
  }
}

}  // namespace
}  // namespace glimmora::host
