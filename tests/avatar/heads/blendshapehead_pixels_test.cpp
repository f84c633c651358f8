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

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/face_talk_head.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::heads::testing {
namespace {

namespace fs = std::filesystem;
using namespace glimmora::testing::facetalk;

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;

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

std::vector<gpu::Image> Render(const std::string& package, const std::string& out) {
  bool ok = false;
  std::vector<gpu::Image> frames =
      RenderOverFaceTalk(GLIMMORA_HOST, kExamples, package, package + "/host.txt", out, ok);
  EXPECT_TRUE(ok) << "glimmora render of " << package;
  return frames;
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
