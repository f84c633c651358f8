// examples/avatarhead rendered over examples/recordings/face-talk: the head's lids and mouth follow
// the recorded face. The weights are predicted from the recorded landmarks by the face tracker's
// documented measures (docs/platform.md, "The face tracker": blink = 1 - (mean lid gap / eye width)
// / 0.3 over the lid pairs 53-57, 72-73, 54-56 and the corners 52-55 of the first eye, 59-63, 75-76,
// 60-62 and 58-61 of the second; jawOpen = 2 x the inner lip gap 98-102 over the face height 43-16,
// each clamped to 0..1), jawOpen then through the package's correction (0.1..0.6 onto 0..1). The head
// (tools/authoring/avatarhead_package.py, in view units of the two-unit view): each eye a white
// rectangle 0.08 high at y -0.45, its lid moving down over it by 0.08 x the blink weight; the mouth's
// top edge at y -0.68, 0.02 + 0.16 x jawOpen high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr float kEyeY = -0.45f, kEyeH = 0.08f, kMouthTop = -0.68f, kMouthRest = 0.02f, kMouthDrop = 0.16f;
constexpr float kEyeX[2] = {0.40f, 0.70f}, kMouthX = 0.55f;

struct Weights {
  float blink[2];
  float jawOpen;
};

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Each frame's predicted weights from the recording's point file (a lead number, then x y of the 106
// landmarks).
std::vector<Weights> Predicted(const std::string& pointFile) {
  std::vector<Weights> out;
  std::ifstream in(pointFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    float lead;
    numbers >> lead;
    std::vector<float> v(212);
    for (float& n : v) numbers >> n;
    auto d = [&](int a, int b) { return std::hypot(v[2 * a] - v[2 * b], v[2 * a + 1] - v[2 * b + 1]); };
    auto blink = [&](int l, int r, int a, int b, int c, int e, int f, int g) {
      const float gap = (d(a, b) + d(c, e) + d(f, g)) / 3.0f;
      return Clamp01(1.0f - gap / d(l, r) / 0.3f);
    };
    const float jaw = Clamp01(2.0f * d(98, 102) / d(43, 16));
    const float corrected = jaw < 0.1f ? 0.0f : jaw > 0.6f ? 1.0f : (jaw - 0.1f) / 0.5f;
    out.push_back(
        {{blink(52, 55, 53, 57, 72, 73, 54, 56), blink(58, 61, 59, 63, 75, 76, 60, 62)}, corrected});
  }
  return out;
}

int Column(const gpu::Image& image, float x) {
  return static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(image.width));
}
float Rows(const gpu::Image& image, float units) {
  return units * 0.5f * static_cast<float>(image.height);
}
int Row(const gpu::Image& image, float y) {
  return static_cast<int>((1.0f - y) * 0.5f * static_cast<float>(image.height));
}

// Pixels of a column between two view heights that pass the test.
template <class Test>
int CountRows(const gpu::Image& image, float x, float top, float bottom, Test test) {
  int count = 0;
  for (int y = Row(image, top); y <= Row(image, bottom); ++y)
    count += test(image.at(Column(image, x), y)) ? 1 : 0;
  return count;
}

TEST(AvatarHeadExample, LidsAndMouthFollowTheRecordedFace) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the avatar head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/face-talk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/avatarhead", recording, dir / "out"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  const std::vector<Weights> weights = Predicted(recording + "/point.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(weights.size(), 40u);
  auto white = [](const std::uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; };
  auto dark = [](const std::uint8_t* p) { return p[0] < 90 && p[1] < 40 && p[2] < 50; };
  bool sawClosed = false, sawOpen = false;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const gpu::Image& image = frames[f];
    for (int eye = 0; eye < 2; ++eye) {
      const float shownWhite = Rows(image, kEyeH) * (1.0f - weights[f].blink[eye]);
      const int seen = CountRows(image, kEyeX[eye], kEyeY + kEyeH, kEyeY - kEyeH, white);
      EXPECT_NEAR(seen, shownWhite, 1.5)
          << "frame " << f + 1 << " eye " << eye << " blink " << weights[f].blink[eye];
      if (weights[f].blink[eye] > 0.99f) {
        EXPECT_EQ(seen, 0) << "the lid covers the eye, frame " << f + 1;
        sawClosed = true;
      }
    }
    const float mouth = Rows(image, kMouthRest + kMouthDrop * weights[f].jawOpen);
    const int seen =
        CountRows(image, kMouthX, kMouthTop + 0.05f, kMouthTop - kMouthRest - kMouthDrop - 0.05f, dark);
    EXPECT_NEAR(seen, mouth, 1.5) << "frame " << f + 1 << " jawOpen " << weights[f].jawOpen;
    sawOpen = sawOpen || weights[f].jawOpen > 0.4f;
  }
  EXPECT_TRUE(sawClosed) << "the recording shuts the eyes";
  EXPECT_TRUE(sawOpen) << "the recording opens the mouth";
}

}  // namespace
}  // namespace glimmora::behaviors::testing
