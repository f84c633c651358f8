// examples/facemeshhead rendered by the desktop host over examples/recordings/face-walk, as a user
// renders it: the package's game script drives the face-mesh model, whose camera draws the tracked
// face mesh over the camera picture. The mask's painted nose tip (a bright green ellipse about the
// nose-tip vertex, tools/authoring/facemesh_head.py) lies within 4 view pixels of the recorded nose
// landmark (46, from 0) of every frame, halved from the point file's 720 x 1280 pixels to the view's
// 360 x 640; the rest of the picture is the recording's own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::heads::testing {
namespace {

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
constexpr double kToView = 360.0 / 720.0;  // the point file's pixels to the view's
constexpr int kNoseLandmark = 46;          // from 0
constexpr double kTolerance = 4.0;         // view pixels
constexpr double kSearch = 30.0;           // view pixels about the landmark searched for the tip

struct Point {
  double x = 0.0, y = 0.0;
};

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Landmark 46 of the first person of every line of the point file, in view pixels.
std::vector<Point> RecordedNoses(const std::string& file) {
  std::ifstream in(file);
  std::vector<Point> noses;
  for (std::string line; std::getline(in, line);) {
    std::istringstream numbers(line);
    std::vector<double> n;
    for (double x; numbers >> x;) n.push_back(x);
    if (n.size() < 213) continue;
    noses.push_back({n[1 + 2 * kNoseLandmark] * kToView, n[2 + 2 * kNoseLandmark] * kToView});
  }
  return noses;
}

std::vector<gpu::Image> Render(const std::string& out) {
  const std::string recording = kExamples + "/recordings/face-walk";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --package '" + kExamples +
                              "/facemeshhead' --frames '" + recording + "/frames' --points '" + recording +
                              "/point.txt' --iris '" + recording + "/iris.txt' --size 360x640 --out '" + out +
                              "' --quiet >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<gpu::Image> images;
  for (const auto& file : files)
    if (std::optional<gpu::Image> image = gpu::LoadImageFile(file.string()))
      images.push_back(std::move(*image));
  return images;
}

// The painted tip's colour: bright green, little red or blue (the recording holds no such green).
bool NoseTip(const std::uint8_t* c) {
  return c[1] > 170 && c[0] < 110 && c[2] < 140 && c[1] > c[0] + 80 && c[1] > c[2] + 60;
}

// The mask's own blue (tools/authoring/facemesh_package.py MASK_COLOUR: 70, 110, 200).
bool Mask(const std::uint8_t* c) {
  return std::abs(c[0] - 70) < 12 && std::abs(c[1] - 110) < 12 && std::abs(c[2] - 200) < 12;
}

TEST(FaceMeshHeadExample, TheNoseTipVertexIsDrawnOnTheRecordedNoseInEveryFrame) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the face-mesh head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::vector<gpu::Image> frames = Render(dir / "out");
  const std::vector<Point> noses = RecordedNoses(kExamples + "/recordings/face-walk/point.txt");
  ASSERT_EQ(frames.size(), 12u);
  ASSERT_EQ(noses.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const gpu::Image& frame = frames[i];
    Point sum;
    int count = 0, outside = 0, mask = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t* c = frame.at(x, y);
        if (Mask(c)) ++mask;
        if (!NoseTip(c)) continue;
        const Point centre{x + 0.5, y + 0.5};
        if (Distance(centre, noses[i]) > kSearch) {
          ++outside;
          continue;
        }
        sum.x += centre.x;
        sum.y += centre.y;
        ++count;
      }
    ASSERT_GE(count, 12) << "the tip is drawn";
    EXPECT_EQ(outside, 0) << "nothing else is painted in the tip's colour";
    EXPECT_GT(mask, 2000) << "the mask covers the face";
    EXPECT_LT(mask, frame.width * frame.height / 4) << "and only the face: the picture shows around it";
    const Point tip{sum.x / count, sum.y / count};
    EXPECT_LT(Distance(tip, noses[i]), kTolerance)
        << "tip at " << tip.x << ", " << tip.y << "; nose landmark at " << noses[i].x << ", " << noses[i].y;
  }
}

}  // namespace
}  // namespace glimmora::avatar::heads::testing
