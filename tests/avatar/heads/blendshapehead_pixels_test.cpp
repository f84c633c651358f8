// The blendshape head driven as a caller drives it: a mini-game package made here whose main script
// requires "blendshape", loads the head in Initialize, updates it every frame and releases it at Exit.
// Its head section is examples/emojihead's `blendshape` block with that package's parts, so the face's
// "jawOpen" marker stands displaced by w x its target offset, w the weight the face tracker's
// documented measure gives for the recorded landmarks of examples/recordings/face-talk (jawOpen = 2 x
// the inner lip gap 98-102 over the face height 43-16, clamped to 0..1) times the package's
// correction 1.5, capped at 1. The head (tools/authoring/emoji_head.py): the face a quad 0.2 high; the
// marker's top edge 0.145 below the face's top edge at rest, moved down by 0.03 x w; so along the
// face's height the edge lies at 0.725 + 0.15 w. While the recorded tongue is out the tongue part may
// hold the jaw open (up to 0.5): there the edge lies between the tracked and the held jaw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::heads::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
constexpr float kTrackerTolerance = 0.05f;

constexpr const char* kMainScript = R"(local blendshape = require "blendshape"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  blendshape.Initialize()
  self.loaded = blendshape.LoadConfig(rootdir .. "blendshape.json")
end
function game:Update(frameTime)
  blendshape.Update(frameTime)
end
function game:Exit()
  blendshape.ReleaseResource()
end
return game
)";

// The game package: examples/emojihead's parts, its configuration as the head's file.
std::string HeadGame(const glimmora::testing::TempDir& dir) {
  const fs::path package = dir.path() / "blendshapehead";
  fs::copy(kExamples + "/emojihead", package, fs::copy_options::recursive);
  fs::rename(package / "config.json", package / "blendshape.json");
  dir.Write("blendshapehead/config.json", R"({"version": 1, "lightgame": {"mainscript": "main.lua"}})");
  dir.Write("blendshapehead/main.lua", kMainScript);
  return package.string();
}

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

std::vector<float> TongueValues(const std::string& tongueFile) {
  std::vector<float> out;
  std::ifstream in(tongueFile);
  for (float value = 0; in >> value;) out.push_back(value);
  return out;
}

// The frames the tongue may hold the jaw in, [first, last): from the first frame whose tongue passes
// 0.5 until its tongue-in clip (5 frames) and the jaw's steps back (0.2 a frame) have passed after
// the first frame below 0.3.
std::pair<std::size_t, std::size_t> TongueHold(const std::vector<float>& tongue) {
  constexpr float kOut = 0.5f, kIn = 0.3f, kLimit = 0.5f, kStep = 0.2f;
  constexpr std::size_t kHalfClip = 5;
  std::size_t first = tongue.size(), in = tongue.size();
  for (std::size_t f = 0; f < tongue.size() && first == tongue.size(); ++f)
    if (tongue[f] > kOut) first = f;
  for (std::size_t f = first; f < tongue.size() && in == tongue.size(); ++f)
    if (tongue[f] < kIn) in = f;
  const auto steps = static_cast<std::size_t>(std::ceil(kLimit / kStep));
  return {first, std::min(tongue.size(), in + kHalfClip + steps + 1)};
}

std::vector<gpu::Image> Render(const std::string& package, const std::string& out) {
  const std::string recording = kExamples + "/recordings/face-talk";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --package '" + package +
                              "' --frames '" + recording + "/frames' --points '" + recording +
                              "/point.txt' --iris '" + recording + "/iris.txt' --tongue '" + recording +
                              "/tongue.txt' --host '" + package + "/host.txt' --size 360x640 --out '" + out +
                              "' --quiet >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(out))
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

TEST(BlendshapeHeadGame, TheJawMarkerFollowsTheRecordedMouth) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the blendshape head's pixels are");
  glimmora::testing::TempDir dir;
  const std::vector<gpu::Image> frames = Render(HeadGame(dir), dir / "out");
  const std::vector<float> jaw = PredictedJaw(kExamples + "/recordings/face-talk/point.txt");
  const std::vector<float> tongue = TongueValues(kExamples + "/recordings/face-talk/tongue.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(jaw.size(), 40u);
  ASSERT_EQ(tongue.size(), 40u);
  const auto [holdFrom, holdTo] = TongueHold(tongue);
  constexpr float kHeldJaw = 0.5f;
  float lowest = 1.0f, highest = 0.0f;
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
    const float tolerance = 0.15f * 1.5f * kTrackerTolerance + 2.0f / height;
    if (f < holdFrom || f >= holdTo) {
      EXPECT_NEAR(edge, want, tolerance) << "frame " << f + 1 << " w " << jaw[f];
    } else {
      const float held = 0.725f + 0.15f * std::max(jaw[f], kHeldJaw);
      EXPECT_GE(edge, want - tolerance) << "frame " << f + 1 << " w " << jaw[f];
      EXPECT_LE(edge, held + tolerance) << "frame " << f + 1 << " w " << jaw[f];
    }
    lowest = std::min(lowest, edge);
    highest = std::max(highest, edge);
  }
  EXPECT_GT(highest - lowest, 0.05f) << "the marker moves as the recorded mouth opens and closes";
}

}  // namespace
}  // namespace glimmora::avatar::heads::testing
