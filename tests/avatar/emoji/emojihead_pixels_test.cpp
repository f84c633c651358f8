// examples/emojihead rendered by the desktop host over examples/recordings/face-talk, as a user renders
// it: the face's "jawOpen" marker stands displaced by w x its target offset, w the weight the face
// tracker's documented measure gives for the recorded landmarks (jawOpen = 2 x the inner lip gap
// 98-102 over the face height 43-16, clamped to 0..1) times the package's correction 1.5, capped at
// 1. The head
// (tools/authoring/emoji_head.py): the face a quad 0.2 high; the marker's top edge 0.145 below the
// face's top edge at rest, moved down by 0.03 x w; so along the face's height the edge lies at
// 0.725 + 0.15 w.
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

namespace glimmora::avatar::emoji {
namespace {

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
constexpr float kTrackerTolerance = 0.05f;

std::vector<float> PredictedJaw(const std::string& pointFile) {
  std::vector<float> out;
  std::ifstream in(pointFile);
  for (std::string line; std::getline(in, line);) {
    std::istringstream numbers(line);
    float lead = 0;
    numbers >> lead;
    std::vector<float> v(212);
    for (float& n : v) numbers >> n;
    auto d = [&](int a, int b) { return std::hypot(v[2 * a] - v[2 * b], v[2 * a + 1] - v[2 * b + 1]); };
    const float jaw = std::clamp(2.0f * d(98, 102) / d(43, 16), 0.0f, 1.0f);
    out.push_back(std::min(1.0f, jaw * 1.5f));
  }
  return out;
}

std::vector<gpu::Image> Render(const std::string& out) {
  const std::string recording = kExamples + "/recordings/face-talk";
  const std::string command =
      std::string("'") + GLIMMORA_HOST + "' render --package '" + kExamples + "/emojihead' --frames '" +
      recording + "/frames' --points '" + recording + "/point.txt' --iris '" + recording +
      "/iris.txt' --tongue '" + recording + "/tongue.txt' --host '" + kExamples +
      "/emojihead/host.txt' --size 360x640 --out '" + out + "' --quiet >/dev/null 2>&1";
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

bool Skin(const std::uint8_t* p) {
  return p[0] > 170 && p[1] > 130 && p[2] > 90 && p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 40;
}
bool Dark(const std::uint8_t* p) {
  return p[0] < 90 && p[1] < 60 && p[2] < 70;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
    bottom = std::max(bottom, y);
  }
  bool Empty() const { return right < 0; }
};

template <class Test>
Box Find(const gpu::Image& image, const Box& within, Test test) {
  Box box;
  for (int y = std::max(within.top, 0); y <= std::min(within.bottom, image.height - 1); ++y)
    for (int x = std::max(within.left, 0); x <= std::min(within.right, image.width - 1); ++x)
      if (test(image.at(x, y))) box.Add(x, y);
  return box;
}

TEST(EmojiHeadExample, TheJawMarkerFollowsTheRecordedMouth) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the expression head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::vector<gpu::Image> frames = Render(dir / "out");
  const std::vector<float> jaw = PredictedJaw(kExamples + "/recordings/face-talk/point.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(jaw.size(), 40u);
  bool sawOpen = false;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const gpu::Image& image = frames[f];
    const Box face = Find(image, Box{0, 0, image.width - 1, image.height - 1}, Skin);
    ASSERT_FALSE(face.Empty()) << "frame " << f + 1;
    const float height = static_cast<float>(face.bottom - face.top + 1);
    // The mouth marker: the dark pixels of the face's middle column in its lower half.
    const int middle = (face.left + face.right) / 2;
    const Box mouth = Find(image, Box{middle, face.top + int(height / 2), middle, face.bottom}, Dark);
    ASSERT_FALSE(mouth.Empty()) << "frame " << f + 1;
    const float edge = static_cast<float>(mouth.top - face.top) / height;
    const float want = 0.725f + 0.15f * jaw[f];
    EXPECT_NEAR(edge, want, 0.15f * 1.5f * kTrackerTolerance + 2.0f / height)
        << "frame " << f + 1 << " w " << jaw[f];
    sawOpen = sawOpen || jaw[f] > 0.5f;
  }
  EXPECT_TRUE(sawOpen) << "the recording opens the mouth";
}

}  // namespace
}  // namespace glimmora::avatar::emoji
