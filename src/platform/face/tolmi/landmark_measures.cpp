/*
 * Measures one face from its 2D landmarks with no state kept between calls. MeasureLandmarks
 * checks the list length once, then builds its results from small helpers: distance ratios for the
 * expression weights, mean visibilities for the confidences and pupil offsets for the gaze. Since
 * lengths are compared only with other lengths of the same face, the weights don't depend on its
 * size in the picture.
 */
#include "platform/face/tolmi/landmark_measures.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "maths/yaw_pitch_roll.h"

namespace glimmora::face::tolmi {
namespace {

constexpr std::size_t kFaceLandmarks = 106;

struct Eye {
  int left, right;                         // corners, in image order
  std::array<std::array<int, 2>, 3> lids;  // upper and lower lid points across the eye
  std::array<int, 10> region;              // its landmarks for the confidence
};

constexpr Eye kFirstEye{52, 55, {{{53, 57}, {72, 73}, {54, 56}}}, {52, 53, 54, 55, 56, 57, 72, 73, 74, 104}};
constexpr Eye kSecondEye{58, 61, {{{59, 63}, {75, 76}, {60, 62}}}, {58, 59, 60, 61, 62, 63, 75, 76, 77, 105}};
constexpr int kMouthFirst = 84, kMouthLast = 103;
constexpr int kInnerLipTop = 98, kInnerLipBottom = 102;
constexpr int kMouthLeft = 84, kMouthRight = 90;
constexpr int kBridgeTop = 43, kChin = 16;

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// Does no bounds check: it relies on MeasureLandmarks having refused lists shorter than 212
// numbers, and on point numbers up to 105.
maths::vector2 Point(std::span<const float> landmarks, int k) {
  return {landmarks[2 * k], landmarks[2 * k + 1]};
}

float Distance(std::span<const float> landmarks, int a, int b) {
  return glm::distance(Point(landmarks, a), Point(landmarks, b));
}

// A zero or NaN divisor yields 0, which keeps infinities out of the weights.
float Ratio(float over, float under) {
  return under > 0.0f ? over / under : 0.0f;
}

float Blink(std::span<const float> landmarks, const Eye& eye) {
  float gap = 0.0f;
  for (const auto& [upper, lower] : eye.lids) gap += Distance(landmarks, upper, lower);
  gap /= static_cast<float>(eye.lids.size());
  // An eye 40 wide with a mean gap of 6 has a ratio of 0.15, half of the open 0.3, so the blink is
  // 0.5. Gaps of 12 or more clamp to 0.
  return Clamp01(1.0f - Ratio(gap, Distance(landmarks, eye.left, eye.right)) / kOpenEyeRatio);
}

// Landmarks past the end of the visibility list are left out of the mean, not counted as hidden.
// With none in range, as for an empty list, the result is 0.
template <class Ids>
float MeanVisibility(std::span<const float> visibility, const Ids& ids) {
  float sum = 0.0f;
  int count = 0;
  for (int id : ids)
    if (static_cast<std::size_t>(id) < visibility.size()) {
      sum += visibility[static_cast<std::size_t>(id)];
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// The pupil's offset from the corners' midpoint, along and across the corner line, in half widths.
maths::vector2 PupilOffset(std::span<const float> landmarks, const Eye& eye, maths::vector2 pupil) {
  const maths::vector2 a = Point(landmarks, eye.left), b = Point(landmarks, eye.right);
  const float half = glm::distance(a, b) / 2.0f;
  if (!(half > 0.0f)) return maths::vector2(0.0f);
  // `half` is half the corner distance, so this has unit length; turning it a quarter gives
  // `across`, which points down the image for a level eye. With corners (100, 50) and (140, 50), a
  // pupil at (130, 45) is off by (10, -5), which over the half width of 20 gives (0.5, -0.25).
  const maths::vector2 along = (b - a) / (2.0f * half);
  const maths::vector2 across(-along.y, along.x);
  const maths::vector2 offset = pupil - (a + b) / 2.0f;
  return {glm::dot(offset, along) / half, glm::dot(offset, across) / half};
}

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

std::optional<LandmarkMeasures> MeasureLandmarks(const FaceInput& face) {
  const std::span<const float> lm = face.landmarks;
  if (lm.size() < 2 * kFaceLandmarks) return std::nullopt;
  LandmarkMeasures m;
  m.blinkLeft = Blink(lm, kFirstEye);
  m.blinkRight = Blink(lm, kSecondEye);
  m.jawOpen = Clamp01(kJawOpenPerFaceHeight *
                      Ratio(Distance(lm, kInnerLipTop, kInnerLipBottom), Distance(lm, kBridgeTop, kChin)));
  const float mouth =
      Ratio(Distance(lm, kMouthLeft, kMouthRight), Distance(lm, kFirstEye.left, kSecondEye.right));
  // A mouth ratio of 0.675 is 0.125 above neutral, half of the full rise, so the smile is 0.5.
  m.smile = Clamp01((mouth - kNeutralMouthRatio) / kFullSmileRise);
  m.leftEyeConfidence = MeanVisibility(face.visibility, kFirstEye.region);
  m.rightEyeConfidence = MeanVisibility(face.visibility, kSecondEye.region);
  std::array<int, kMouthLast - kMouthFirst + 1> mouthIds{};
  for (int k = kMouthFirst; k <= kMouthLast; ++k) mouthIds[static_cast<std::size_t>(k - kMouthFirst)] = k;
  m.mouthConfidence = MeanVisibility(face.visibility, mouthIds);
  const maths::vector2 gaze =
      (PupilOffset(lm, kFirstEye, face.leftEye) + PupilOffset(lm, kSecondEye, face.rightEye)) / 2.0f;
  // Image y grows downward, hence the sign change. The constant 1 in z keeps the vector from
  // having zero length, so normalising finite offsets is well defined.
  m.lookat = glm::normalize(maths::vector3(gaze.x, -gaze.y, 1.0f));
  // The angles are stored as pitch, yaw, roll but passed yaw first, which is why y comes before x.
  m.rotation = maths::YawPitchRoll(Radians(face.angles.y), Radians(face.angles.x), Radians(face.angles.z));
  return m;
}

}  // namespace glimmora::face::tolmi
