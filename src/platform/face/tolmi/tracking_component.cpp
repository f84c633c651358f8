#include "platform/face/tolmi/tracking_component.h"

#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"

namespace glimmora::face::tolmi {

const value::NativeTypeRecord& TrackingComponent::Type() {
  static const value::NativeTypePtr record = tamrixcore::MakeEngineType(
      "TrackingComponent", &tamrixcore::IComponent::Type(), tamrixcore::ComponentFactory(CT_TRACK));
  return *record;
}

TrackingEstimate EstimateOf(const LandmarkMeasures& measures) {
  TrackingEstimate estimate;
  estimate.weights[blendshape::eyeBlink_L] = measures.blinkLeft;
  estimate.weights[blendshape::eyeBlink_R] = measures.blinkRight;
  estimate.weights[blendshape::jawOpen] = measures.jawOpen;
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
  fedThisFrame_ = true;
  const std::optional<LandmarkMeasures> measures =
      MeasureLandmarks({advanced, angles, landmarks, visibility, leftEye, rightEye, tongue});
  if (!measures) {
    corelib::LogError("TrackingComponent: a face needs the 106 landmarks (212 numbers), not " +
                      std::to_string(landmarks.size()));
    estimate_.reset();
    return;
  }
  TrackingEstimate estimate = EstimateOf(*measures);
  recent_.push_back(estimate.weights);
  if (recent_.size() > kAverageFrames) recent_.pop_front();
  for (const auto& weights : recent_)
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) estimate.averages[i] += weights[i];
  for (float& average : estimate.averages) average /= static_cast<float>(recent_.size());
  estimate_ = estimate;
}

void TrackingComponent::OnUpdate(double /*timespan*/) {
  if (script_) {
    estimate_ = script_();
    return;
  }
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

std::optional<float> TrackingComponent::GetBlendshapeWeight(std::int64_t index) const {
  const std::optional<std::size_t> i = Index(index);
  if (!i) return std::nullopt;
  return estimate_ ? estimate_->weights[*i] : 0.0f;
}

std::optional<float> TrackingComponent::GetBlendshapeWeightAvg(std::int64_t index) const {
  const std::optional<std::size_t> i = Index(index);
  if (!i) return std::nullopt;
  return estimate_ ? estimate_->averages[*i] : 0.0f;
}

std::map<std::string, float> TrackingComponent::GetConfidence() const {
  if (!estimate_) return {{"left_eye_lmk", 0.0f}, {"right_eye_lmk", 0.0f}, {"mouth_lmk", 0.0f}};
  return {{"left_eye_lmk", estimate_->leftEyeConfidence},
          {"right_eye_lmk", estimate_->rightEyeConfidence},
          {"mouth_lmk", estimate_->mouthConfidence}};
}

std::optional<maths::vector3> TrackingComponent::GetLookat() const {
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
