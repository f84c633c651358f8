// examples/avatarhead rendered over examples/recordings/face-talk: the head's lids and mouth follow
// the recorded face. The weights are predicted from the recorded landmarks by the face tracker's
// documented measures (docs/platform.md, "The face tracker": blink = 1 - (mean lid gap / eye width)
// / 0.3 over the lid pairs 53-57, 72-73, 54-56 and the corners 52-55 of the first eye, 59-63, 75-76,
// 60-62 and 58-61 of the second; jawOpen = 2 x the inner lip gap 98-102 over the face height 43-16,
// each clamped to 0..1), jawOpen then through the package's correction (0.1..0.6 onto 0..1). The head
// (tools/authoring/avatarhead_package.py, in view units of the two-unit view): each eye a white
// rectangle 0.08 high at y -0.45, its lid moving down over it by 0.08 x the blink weight; the mouth's
// top edge at y -0.68, 0.02 + 0.16 x jawOpen high. The lids are read on a column 0.05 left of each
// eye's centre, clear of its pupil.
//
// The pupils: the gaze of each frame from the recorded iris centres (the 20th and 40th points of the
// iris file) and the eye corners 52-55 and 58-61 by the tracker's documented estimate (each pupil's
// offset from its corners' midpoint, along and across the corner line, over half the eye width; the
// eyes' mean (u, v) gives (u, -v, 1) normalised), then as the package's eye configuration and the eye
// behaviour's documented steps take it: y offset by -0.275 and clamped to ±0.268, the rotation that
// turns (0, 0, 1) onto it, smoothed by the one-euro quaternion filter (minimum cut-off 2, speed 0,
// derivative cut-off 1, 1/30 s a frame, the first frame unfiltered). Each pupil, a dark square 0.04
// wide, lies 0.15 along its eye's forward axis from the eye centre. The head hangs on a bone chain that
// the tracker's head rotation turns; the recorded head stays still, so the face square stays put.
//
// The mesh switch: the tracker's own jawOpen (2 x the inner lip gap 98-102 over the face height 43-16,
// clamped to 0..1, before any correction) in [0.15, 1] on consecutive frames shows the yellow square
// (0.47..0.63 x -0.08..0.08) and hides the purple chin mark (0.43..0.67 x -0.84..-0.82) from the
// seventh such scene update on (delay 5 + 2); the first update out of range brings the mark back.
// Each output frame of the render runs two host updates that both see that frame's detections, so a
// frame shows the square once its run of in-range frames gives 7 updates: its 4th frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "maths/maths.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr float kEyeY = -0.45f, kEyeH = 0.08f, kMouthTop = -0.68f, kMouthRest = 0.02f, kMouthDrop = 0.16f;
constexpr float kEyeX[2] = {0.40f, 0.70f}, kMouthX = 0.55f, kLidColumn = -0.05f;
constexpr float kPupilR = 0.15f, kGazeRestY = 0.275f, kYThreshold = 0.268f;
constexpr float kFaceLeft = 0.20f, kFaceRight = 0.90f, kFaceTop = -0.20f, kFaceBottom = -0.90f;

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
      const int seen = CountRows(image, kEyeX[eye] + kLidColumn, kEyeY + kEyeH, kEyeY - kEyeH, white);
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

// Each frame's tracked jawOpen, as the tracker measures it.
std::vector<float> TrackedJaw(const std::string& pointFile) {
  std::vector<float> out;
  std::ifstream in(pointFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    float lead;
    numbers >> lead;
    std::vector<float> v(212);
    for (float& n : v) numbers >> n;
    auto d = [&](int a, int b) { return std::hypot(v[2 * a] - v[2 * b], v[2 * a + 1] - v[2 * b + 1]); };
    out.push_back(Clamp01(2.0f * d(98, 102) / d(43, 16)));
  }
  return out;
}

TEST(AvatarHeadExample, TheSurprisedOverlayShowsFromTheSeventhUpdateOfAnOpenJaw) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the avatar head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/face-talk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/avatarhead", recording, dir / "out"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  const std::vector<float> jaw = TrackedJaw(recording + "/point.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(jaw.size(), 40u);
  auto yellow = [](const std::uint8_t* p) { return p[0] > 240 && p[1] > 200 && p[1] < 240 && p[2] < 30; };
  auto purple = [](const std::uint8_t* p) { return p[0] > 130 && p[0] < 170 && p[1] < 80 && p[2] > 150; };
  int held = 0, shownFrames = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    held = jaw[f] >= 0.15f && jaw[f] <= 1.0f ? held + 1 : 0;
    const bool shown = 2 * held >= 7;
    shownFrames += shown ? 1 : 0;
    const gpu::Image& image = frames[f];
    EXPECT_EQ(yellow(image.at(Column(image, 0.55f), Row(image, 0.0f))), shown)
        << "frame " << f + 1 << " jawOpen " << jaw[f] << " held " << held;
    EXPECT_EQ(purple(image.at(Column(image, 0.55f), Row(image, -0.825f))), !shown) << "frame " << f + 1;
  }
  EXPECT_GE(shownFrames, 2) << "the recording opens the jaw long enough";
}

using maths::Quaternion;
using maths::vector3;

// Each frame's gaze from the point and iris files.
std::vector<vector3> RecordedGaze(const std::string& pointFile, const std::string& irisFile) {
  std::vector<vector3> out;
  std::ifstream points(pointFile), irises(irisFile);
  std::string pointLine, irisLine;
  while (std::getline(points, pointLine) && std::getline(irises, irisLine)) {
    std::istringstream p(pointLine), i(irisLine);
    float lead, width, height;
    p >> lead;
    std::vector<float> v(212);
    for (float& n : v) p >> n;
    i >> width >> height;
    std::vector<float> iris(120);
    for (float& n : iris) i >> n;
    auto offset = [&](int a, int b, int point) {
      const maths::vector2 l(v[2 * a], v[2 * a + 1]), r(v[2 * b], v[2 * b + 1]);
      const maths::vector2 pupil(iris[3 * point], iris[3 * point + 1]);
      const float half = glm::distance(l, r) / 2.0f;
      const maths::vector2 along = (r - l) / (2.0f * half), across(-along.y, along.x);
      const maths::vector2 o = pupil - (l + r) / 2.0f;
      return maths::vector2(glm::dot(o, along) / half, glm::dot(o, across) / half);
    };
    const maths::vector2 uv = (offset(52, 55, 19) + offset(58, 61, 39)) / 2.0f;
    out.push_back(glm::normalize(vector3(uv.x, -uv.y, 1.0f)));
  }
  return out;
}

Quaternion TurnFromForward(const vector3& g) {
  const vector3 n = glm::normalize(g);
  const vector3 axis = glm::cross(vector3(0.0f, 0.0f, 1.0f), n);
  if (glm::length(axis) < 1e-7f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(std::acos(n.z), glm::normalize(axis));
}

// The one-euro quaternion filter as documented for the core runtime.
class OneEuro {
 public:
  OneEuro(double t, Quaternion q, double minCutoff, double beta, double dCutoff)
      : t_(t), x_(q), minCutoff_(minCutoff), beta_(beta), dCutoff_(dCutoff) {}
  Quaternion operator()(double t, const Quaternion& q) {
    const double te = t - t_;
    if (te == 0.0) return x_;
    auto factor = [te](double cutoff) {
      const double r = 2.0 * std::numbers::pi * cutoff * te;
      return static_cast<float>(r / (r + 1.0));
    };
    dx_ = glm::normalize(glm::slerp(dx_, glm::inverse(x_) * q, factor(dCutoff_)));
    const double cutoff = minCutoff_ + beta_ * 2.0 * std::acos(std::clamp(dx_.w, -1.0f, 1.0f));
    x_ = glm::normalize(glm::slerp(x_, q, factor(cutoff)));
    t_ = t;
    return x_;
  }

 private:
  double t_;
  Quaternion x_, dx_{1.0f, 0.0f, 0.0f, 0.0f};
  double minCutoff_, beta_, dCutoff_;
};

// The centre (view units) of the pupil-coloured pixels near an eye, or nothing.
std::optional<maths::vector2> PupilCentre(const gpu::Image& image, float eyeX) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = Row(image, kEyeY + 0.12f); y <= Row(image, kEyeY - 0.12f); ++y)
    for (int x = Column(image, eyeX - 0.12f); x <= Column(image, eyeX + 0.12f); ++x) {
      const std::uint8_t* p = image.at(x, y);
      if (p[0] < 50 && p[1] < 60 && p[2] > 60 && p[2] < 130) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++n;
      }
    }
  if (n == 0) return std::nullopt;
  return maths::vector2(static_cast<float>(sx / n / image.width * 2.0 - 1.0),
                        static_cast<float>(1.0 - sy / n / image.height * 2.0));
}

TEST(AvatarHeadExample, PupilsFollowTheRecordedGazeAndTheHeadStaysStill) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the avatar head example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/face-talk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/avatarhead", recording, dir / "out",
                                        "--iris '" + recording + "/iris.txt'"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  const std::vector<vector3> gaze = RecordedGaze(recording + "/point.txt", recording + "/iris.txt");
  ASSERT_EQ(frames.size(), 40u);
  ASSERT_EQ(gaze.size(), 40u);
  std::optional<OneEuro> filter;
  float largest = 0.0f;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const gpu::Image& image = frames[f];
    vector3 g = gaze[f];
    g.y = std::clamp(g.y - kGazeRestY, -kYThreshold, kYThreshold);
    Quaternion q = TurnFromForward(g);
    const double t = static_cast<double>(f) / 30.0;
    if (!filter)
      filter.emplace(t, q, 2.0, 0.0, 1.0);
    else
      q = (*filter)(t, q);
    const vector3 forward = q * vector3(0.0f, 0.0f, 1.0f);
    const float px = 2.0f / static_cast<float>(image.width), py = 2.0f / static_cast<float>(image.height);
    for (int eye = 0; eye < 2; ++eye) {
      const std::optional<maths::vector2> seen = PupilCentre(image, kEyeX[eye]);
      ASSERT_TRUE(seen) << "frame " << f + 1 << " eye " << eye;
      EXPECT_NEAR(seen->x, kEyeX[eye] + kPupilR * forward.x, 1.0f * px)
          << "frame " << f + 1 << " eye " << eye;
      EXPECT_NEAR(seen->y, kEyeY + kPupilR * forward.y, 1.0f * py) << "frame " << f + 1 << " eye " << eye;
    }
    largest = std::max(largest, kPupilR * forward.x / px);
    // The face square's edges where the package puts them: the bones kept their start rotations.
    auto face = [](const std::uint8_t* p) { return p[0] > 240 && p[1] > 195 && p[1] < 225 && p[2] < 185; };
    const int row = Row(image, -0.30f);
    EXPECT_TRUE(face(image.at(Column(image, kFaceLeft + 0.01f), row))) << "frame " << f + 1;
    EXPECT_FALSE(face(image.at(Column(image, kFaceLeft - 0.01f), row))) << "frame " << f + 1;
    EXPECT_TRUE(face(image.at(Column(image, kFaceRight - 0.01f), row))) << "frame " << f + 1;
    EXPECT_TRUE(face(image.at(Column(image, 0.3f), Row(image, kFaceBottom + 0.01f)))) << "frame " << f + 1;
    EXPECT_FALSE(face(image.at(Column(image, 0.3f), Row(image, kFaceBottom - 0.01f)))) << "frame " << f + 1;
    EXPECT_TRUE(face(image.at(Column(image, 0.3f), Row(image, kFaceTop - 0.01f)))) << "frame " << f + 1;
  }
  EXPECT_GT(largest, 3.0f) << "the recorded glance to the image's right turns the pupils by pixels";
}

}  // namespace
}  // namespace glimmora::behaviors::testing
