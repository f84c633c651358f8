/*
 * Turns one face's landmarks into ten expression weights and a gaze, and holds the last accepted
 * result for the getters. Track checks the list lengths, copies its inputs and hands the landmarks
 * to MeasureTracker. That function takes the blinks, jaw opening, smile and gaze from
 * MeasureLandmarks, then works out the pucker and the sideways shifts itself. The getters read
 * only the stored measures, so they keep describing the last tracked face after a rejected call.
 */
#include "platform/face/tolmi/face_tracking.h"

#include <algorithm>

#include "platform/face/tolmi/landmark_measures.h"

namespace glimmora::face::tolmi {
namespace {

constexpr std::size_t kFaceLandmarks = 106;
constexpr int kFirstOuter = 52, kSecondOuter = 61, kMouthLeft = 84, kMouthRight = 90, kChin = 16;

// The values index TrackerMeasures::weights, and GetBlendshapeName looks up the same index, so
// this order must match kTrackerBlendshapeNames entry for entry.
enum Weight : std::size_t {
  eyeBlink_L,
  eyeBlink_R,
  jawOpen,
  jawLeft,
  jawRight,
  jawForward,
  mouthPucker,
  mouthSmile,
  mouthLeft,
  mouthRight
};

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

maths::vector2 Point(std::span<const float> landmarks, int k) {
  return {landmarks[static_cast<std::size_t>(2 * k)], landmarks[static_cast<std::size_t>(2 * k + 1)]};
}

}  // namespace

TrackerMeasures MeasureTracker(std::span<const float> landmarks, const maths::vector2& leftEye,
                               const maths::vector2& rightEye) {
  TrackerMeasures measures;
  FaceInput face;
  face.landmarks = landmarks;
  face.leftEye = leftEye;
  face.rightEye = rightEye;
  const std::optional<LandmarkMeasures> shared = MeasureLandmarks(face);
  if (!shared) return measures;
  measures.lookat = shared->lookat;
  auto& w = measures.weights;
  w[eyeBlink_L] = shared->blinkLeft;
  w[eyeBlink_R] = shared->blinkRight;
  w[jawOpen] = shared->jawOpen;
  w[mouthSmile] = shared->smile;
  const maths::vector2 first = Point(landmarks, kFirstOuter), second = Point(landmarks, kSecondOuter);
  const float span = glm::distance(first, second);
  // Written as a negated comparison so that a NaN span returns here as well as a zero one. The
  // blinks, jaw opening, smile and gaze set above are kept; the rest stay 0.
  if (!(span > 0.0f)) return measures;
  // Projecting on this axis and dividing by the span makes the shifts independent of head roll and
  // face size.
  const maths::vector2 axis = (first - second) / span, middle = (first + second) / 2.0f;
  const maths::vector2 mouthA = Point(landmarks, kMouthLeft), mouthB = Point(landmarks, kMouthRight);
  const float ratio = glm::distance(mouthA, mouthB) / span;
  // A ratio of 0.475 gives 0.075 / 0.15 = 0.5. The smile starts from the same neutral 0.55, so at
  // most one of the two weights is above 0.
  w[mouthPucker] = Clamp01((kNeutralPuckerRatio - ratio) / kFullPuckerFall);
  // With point 52 at x = 100 and 61 at x = 300 on a level line, the axis is (-1, 0). A mouth
  // midpoint at x = 190 then shifts by 0.05, so mouthLeft is 0.5 and mouthRight clamps to 0.
  const float mouthShift = glm::dot((mouthA + mouthB) / 2.0f - middle, axis) / span;
  w[mouthLeft] = Clamp01(mouthShift / kFullSideShift);
  w[mouthRight] = Clamp01(-mouthShift / kFullSideShift);
  const float jawShift = glm::dot(Point(landmarks, kChin) - middle, axis) / span;
  w[jawLeft] = Clamp01(jawShift / kFullSideShift);
  w[jawRight] = Clamp01(-jawShift / kFullSideShift);
  w[jawForward] = 0.0f;
  return measures;
}

bool FaceTracking::Init(const TrackerModelFiles& files) {
  files_ = files;
  return settings_.trackerModels;
}

bool FaceTracking::Track(const tamrixcore::PixelStreamPtr& frame, const maths::vector3& euler,
                         std::span<const float> landmarks, std::span<const double> visibility,
                         const maths::vector2& leftEye, const maths::vector2& rightEye, float tongue) {
  // This check comes before any member is written, so a refused call leaves the counter, inputs,
  // measures and tongue as they were.
  if (landmarks.size() < 2 * kFaceLandmarks || visibility.size() < kFaceLandmarks) return false;
  ++tracks_;
  handed_.euler = euler;
  handed_.landmarks.assign(landmarks.begin(), landmarks.end());
  handed_.visibility.assign(visibility.begin(), visibility.end());
  handed_.leftEye = leftEye;
  handed_.rightEye = rightEye;
  handed_.tongue = tongue;
  handed_.hadFrame = frame != nullptr;
  measures_ = MeasureTracker(landmarks, leftEye, rightEye);
  tongue_ = tongue;
  return true;
}

std::int64_t FaceTracking::GetBlendshapeNumber() const {
  return static_cast<std::int64_t>(kTrackerBlendshapeNames.size());
}

std::string_view FaceTracking::GetBlendshapeName(std::int64_t index) const {
  // The sign is tested before the cast, since a negative index would become a huge unsigned one.
  if (index < 0 || index >= GetBlendshapeNumber()) return {};
  return kTrackerBlendshapeNames[static_cast<std::size_t>(index)];
}

float FaceTracking::GetBlendshapeWeight(std::int64_t index) const {
  if (index < 0 || index >= GetBlendshapeNumber()) return 0.0f;
  return measures_.weights[static_cast<std::size_t>(index)];
}

}  // namespace glimmora::face::tolmi
