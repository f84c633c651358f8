/*
 * Keeps one optional estimate of the current face and answers the queries from it. SetFaceData
 * measures the landmarks, fills the estimate and averages its weights through a ring of recent
 * frames; OnUpdate then decides whether the estimate survives, or replaces it with the script's
 * answer. An absent estimate means no face, and the getters then fall back to zeros, an identity
 * rotation or nothing. The component type and the two library records are set up at the end, both
 * libraries sharing one type record.
 */
#include "platform/face/tolmi/tracking_component.h"

#include <algorithm>
#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"

namespace glimmora::face::tolmi {

const value::NativeTypeRecord& TrackingComponent::Type() {
  static const value::NativeTypePtr record = tamrixcore::MakeEngineType(
      "TrackingComponent", &tamrixcore::IComponent::Type(), tamrixcore::ComponentFactory(CT_TRACK));
  return *record;
}

float ConfidenceMap::at(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (entry.first == key) return entry.second;
  return 0.0f;
}

// Tells an unknown key from a known region whose confidence is 0, since at() returns 0 for both.
std::size_t ConfidenceMap::count(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (entry.first == key) return 1;
  return 0;
}

TrackingEstimate EstimateOf(const LandmarkMeasures& measures) {
  TrackingEstimate estimate;
  estimate.weights[blendshape::eyeBlink_L] = measures.blinkLeft;
  estimate.weights[blendshape::eyeBlink_R] = measures.blinkRight;
  estimate.weights[blendshape::jawOpen] = measures.jawOpen;
  // There is a single smile measure, so both sides of the mouth get the same weight.
  estimate.weights[blendshape::mouthSmile_L] = measures.smile;
  estimate.weights[blendshape::mouthSmile_R] = measures.smile;
  estimate.leftEyeConfidence = measures.leftEyeConfidence;
  estimate.rightEyeConfidence = measures.rightEyeConfidence;
  estimate.mouthConfidence = measures.mouthConfidence;
  estimate.lookat = measures.lookat;
  estimate.rotation = measures.rotation;
  return estimate;
}

void TrackingComponent::SetCameraData(int width, int height, const maths::Matrix44& projection,
                                      std::int64_t projectionType) {
  camera_ = {width, height, projection, projectionType};
}

void TrackingComponent::SetFaceData(bool advanced, const maths::vector3& angles,
                                    const std::vector<float>& landmarks, const std::vector<float>& visibility,
                                    const maths::vector2& leftEye, const maths::vector2& rightEye,
                                    float tongue) {
  // Set before the landmarks are checked, so a refused face also counts as fed; its estimate is
  // cleared below instead.
  fedThisFrame_ = true;
  const std::optional<LandmarkMeasures> measures =
      MeasureLandmarks({advanced, angles, landmarks, visibility, leftEye, rightEye, tongue});
  if (!measures) {
    corelib::LogError("TrackingComponent: a face needs the 106 landmarks (212 numbers), not " +
                      std::to_string(landmarks.size()));
    // Only the estimate goes; the ring keeps its rows, so the averages resume from earlier tracked
    // frames when a face returns.
    estimate_.reset();
    return;
  }
  TrackingEstimate& estimate = estimate_.emplace(EstimateOf(*measures));
  std::copy(estimate.weights.begin(), estimate.weights.end(), recent_[recentNext_].begin());
  // Wraps from 29 to 0, so from the 31st face on the oldest row is overwritten.
  recentNext_ = (recentNext_ + 1) % kAverageFrames;
  recentCount_ = std::min(recentCount_ + 1, kAverageFrames);
  std::array<float, kRow> sums{};
  // Rows fill from 0 upwards, so the first recentCount_ rows are the valid ones, and their order
  // does not matter to a sum. The padding past the weights stays 0 and is never copied out.
  for (std::size_t frame = 0; frame < recentCount_; ++frame)
    for (std::size_t i = 0; i < kRow; ++i) sums[i] += recent_[frame][i];
  const float count = static_cast<float>(recentCount_);
  for (std::size_t i = 0; i < kBlendshapeCount; ++i) estimate.averages[i] = sums[i] / count;
}

void TrackingComponent::OnUpdate(double /*timespan*/) {
  if (script_) {
    estimate_ = script_();
    return;
  }
  // The flag lets an estimate last through the first update after its feed; a second update
  // without a new feed drops it.
  if (!fedThisFrame_) estimate_.reset();
  fedThisFrame_ = false;
}

std::optional<std::size_t> TrackingComponent::Index(std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(kBlendshapeCount)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::optional<std::string_view> TrackingComponent::GetBlendshapeName(std::int64_t index) const {
  const std::optional<std::size_t> i = Index(index);
  if (!i) return std::nullopt;
  return kBlendshapeNames[*i];
}

ConfidenceMap TrackingComponent::GetConfidence() const {
  if (!estimate_) return {0.0f, 0.0f, 0.0f};
  return {estimate_->leftEyeConfidence, estimate_->rightEyeConfidence, estimate_->mouthConfidence};
}

std::optional<maths::vector3> TrackingComponent::GetLookat() const {
  // Empty both when there is no face and when the face's estimate carries no gaze.
  return estimate_ ? estimate_->lookat : std::nullopt;
}

maths::Quaternion TrackingComponent::GetTrackingRotation() const {
  return estimate_ ? estimate_->rotation : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

const FaceLibrary& libtolmi() {
  static const FaceLibrary library{"libtolmi", &TrackingComponent::Type()};
  return library;
}

const FaceLibrary& libtolmiran() {
  static const FaceLibrary library{"libtolmiran", &TrackingComponent::Type()};
  return library;
}

void RegisterTrackingComponent() {
  tamrixcore::RegisterComponentType(CT_TRACK, TrackingComponent::Type(), [](const auto& host) {
    return std::make_shared<TrackingComponent>(host);
  });
}

}  // namespace glimmora::face::tolmi
