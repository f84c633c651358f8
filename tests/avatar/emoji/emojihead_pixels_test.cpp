// examples/emojihead rendered by the desktop host over examples/recordings/face-talk, as a user renders
// it: the face's "jawOpen" marker stands displaced by w x its target offset, w the weight the face
// tracker's documented measure gives for the recorded landmarks (jawOpen = 2 x the inner lip gap
// 98-102 over the face height 43-16, clamped to 0..1) times the package's correction 1.5, capped at
// 1. The head
// (tools/authoring/emoji_head.py): the face a quad 0.2 high; the marker's top edge 0.145 below the
// face's top edge at rest, moved down by 0.03 x w; so along the face's height the edge lies at
// 0.725 + 0.15 w.
// The animated tongue (emoji_head.py's TONGUE_*) holds the jaw while it is out: from the first frame
// whose recorded tongue value passes 0.5, the jaw is raised to at least 0.5 (steps of 0.2 a frame),
// held until the tongue-in half of its clip has played (half of 1 s at speed 3: 5 frames) after the
// first frame below 0.3, then stepped back to the tracked value. Within that window the marker lies
// between the tracked and the held jaw, and shows the held jaw while the tongue goes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/face_talk_head.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::emoji {
namespace {

using namespace glimmora::testing::facetalk;

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;

std::vector<gpu::Image> Render(const std::string& out) {
  bool ok = false;
  std::vector<gpu::Image> frames = RenderOverFaceTalk(GLIMMORA_HOST, kExamples, kExamples + "/emojihead",
                                                      kExamples + "/emojihead/host.txt", out, ok);
  EXPECT_TRUE(ok) << "glimmora render of examples/emojihead";
  return frames;
}

TEST(EmojiHeadExample, TheJawMarkerFollowsTheRecordedMouth) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the expression head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::vector<gpu::Image> frames = Render(dir / "out");
  const std::vector<float> jaw = PredictedJaw(kExamples + "/recordings/face-talk/point.txt");
  const std::vector<float> tongue = TongueValues(kExamples + "/recordings/face-talk/tongue.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(jaw.size(), 40u);
  ASSERT_EQ(tongue.size(), 40u);
  const auto [holdFrom, holdTo] = TongueHold(tongue);
  ASSERT_LT(holdFrom, holdTo) << "the recording puts the tongue out";
  constexpr float kHeldJaw = 0.5f;
  bool sawOpen = false, sawHeld = false;
  // The tongue's lowest row along the face's height, frame by frame (its clip moves it 0.02 down,
  // a tenth of the face's height).
  std::vector<float> tongueBottom(frames.size(), 0.0f);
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
      EXPECT_GE(edge, want - tolerance) << "frame " << f + 1 << " w " << jaw[f] << ": the tongue holds";
      EXPECT_LE(edge, held + tolerance) << "frame " << f + 1 << " w " << jaw[f] << ": the tongue holds";
      sawHeld = sawHeld || (jaw[f] < kHeldJaw - 0.2f && std::abs(edge - held) <= tolerance);
    }
    sawOpen = sawOpen || jaw[f] > 0.5f;
    const Box red = Find(image, Box{middle, face.top + int(height / 2), middle, image.height - 1}, Red);
    ASSERT_FALSE(red.Empty()) << "frame " << f + 1 << ": the tongue";
    tongueBottom[f] = static_cast<float>(red.bottom - face.top) / height;
  }
  const float rest = tongueBottom[holdFrom - 1];
  const float furthest = *std::max_element(tongueBottom.begin() + static_cast<std::ptrdiff_t>(holdFrom),
                                           tongueBottom.begin() + static_cast<std::ptrdiff_t>(holdTo));
  EXPECT_GT(furthest - rest, 0.05f) << "the tongue comes out while the recorded tongue is out";
  EXPECT_NEAR(tongueBottom.back(), rest, 0.02f) << "and goes back in";
  EXPECT_TRUE(sawOpen) << "the recording opens the mouth";
  EXPECT_TRUE(sawHeld) << "the tongue holds the jaw open while it goes in";
}

// The mean column of the dark pixels within `within`, from `from`; nothing without one.
std::optional<float> DarkColumn(const gpu::Image& image, const Box& within, int from) {
  float sum = 0.0f;
  int count = 0;
  for (int y = std::max(within.top, 0); y <= std::min(within.bottom, image.height - 1); ++y)
    for (int x = std::max(within.left, 0); x <= std::min(within.right, image.width - 1); ++x)
      if (Dark(image.at(x, y))) {
        sum += static_cast<float>(x - from);
        ++count;
      }
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

TEST(EmojiHeadExample, ThePupilsFollowTheRecordedGlance) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the expression head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::vector<gpu::Image> frames = Render(dir / "out");
  const std::string recording = kExamples + "/recordings/face-talk";
  const std::vector<float> glance = PredictedGlance(recording + "/point.txt", recording + "/iris.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(glance.size(), 40u);
  const std::size_t widest =
      static_cast<std::size_t>(std::max_element(glance.begin(), glance.end()) - glance.begin());
  ASSERT_GT(glance[widest], 0.2f) << "the recording glances to the image's right";
  ASSERT_LT(std::abs(glance.front()), 0.02f) << "and starts looking ahead";
  constexpr float kPupilDepth = 0.008f, kFaceWidth = 0.16f, kTolerance = 1.0f;  // pixels
  // Each pupil's column from the face's left edge: the dark pixels of the eye rows (between a third
  // and a half of the face's height, below the lashes) in that eye's half of the face.
  std::array<float, 2> rest{};
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const gpu::Image& image = frames[f];
    const Box face = Find(image, Box{0, 0, image.width - 1, image.height - 1}, Skin);
    ASSERT_FALSE(face.Empty()) << "frame " << f + 1;
    const int width = face.right - face.left + 1, height = face.bottom - face.top + 1;
    const int middle = (face.left + face.right) / 2;
    const int top = face.top + height / 3, bottom = face.top + height / 2;
    const std::array<Box, 2> halves = {Box{face.left, top, middle, bottom},
                                       Box{middle + 1, top, face.right, bottom}};
    const float moved = kPupilDepth * (glance[f] - glance.front()) * static_cast<float>(width) / kFaceWidth;
    for (std::size_t eye = 0; eye < 2; ++eye) {
      const std::optional<float> column = DarkColumn(image, halves[eye], face.left);
      ASSERT_TRUE(column) << "frame " << f + 1 << " eye " << eye;
      if (f == 0) rest[eye] = *column;
      EXPECT_NEAR(*column - rest[eye], moved, kTolerance) << "frame " << f + 1 << " eye " << eye;
      if (f == widest) {
        EXPECT_GT(*column - rest[eye], 1.5f) << "eye " << eye << " looks right";
      }
    }
  }
}

}  // namespace
}  // namespace glimmora::avatar::emoji
