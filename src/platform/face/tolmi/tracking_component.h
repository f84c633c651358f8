#pragma once
// TrackingComponent: the face library's tracker component (`libtolmi`, kind CT_TRACK): fed one face a
// frame (SetFaceData, with the view's camera through SetCameraData), it reports the expression weights,
// their running averages, per-region confidences, the gaze and the head rotation of that face.
//
// A face is tracked from a SetFaceData until a scene update passes without one. What the stand-in
// measures is landmark_measures.h; the averages are the mean of each weight over the last 30 tracked
// frames. Indices count from 0; an index outside the names answers nothing.
//
// Scene bundles store the component under its class name; GetComponent(CT_TRACK) finds it. Both type
// records the behaviours name, libtolmi's and libtolmiran's, are this class's (FaceLibraries()).
//
// For behaviour tests, Script hands the answers of each frame: at every scene update the script's
// estimate (absent: no face) replaces whatever was measured.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/face/tolmi/blendshape_names.h"
#include "platform/face/tolmi/landmark_measures.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::face::tolmi {

inline constexpr tamrixcore::ComponentType CT_TRACK = static_cast<tamrixcore::ComponentType>(300);
inline constexpr std::size_t kAverageFrames = 30;

// Everything the component answers for one frame.
struct TrackingEstimate {
  std::array<float, kBlendshapeCount> weights{};
  std::array<float, kBlendshapeCount> averages{};
  float leftEyeConfidence = 0, rightEyeConfidence = 0, mouthConfidence = 0;
  std::optional<maths::vector3> lookat;
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The weights one face's measures give (the averages are left to the caller).
TrackingEstimate EstimateOf(const LandmarkMeasures& measures);

// The confidences by region key ("left_eye_lmk", "right_eye_lmk", "mouth_lmk"): a map of three keys.
class ConfidenceMap {
 public:
  using Entry = std::pair<std::string_view, float>;
  ConfidenceMap(float leftEye, float rightEye, float mouth)
      : entries_{{{"left_eye_lmk", leftEye}, {"right_eye_lmk", rightEye}, {"mouth_lmk", mouth}}} {}
  // The value under a key; 0 for a key that is none of the three.
  float at(std::string_view key) const;
  std::size_t count(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + entries_.size(); }

 private:
  std::array<Entry, 3> entries_;
};

struct CameraData {
  int width = 0, height = 0;
  maths::Matrix44 projection{1.0f};
  std::int64_t projectionType = 0;
};

class TrackingComponent : public tamrixcore::IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TrackingComponent(const std::shared_ptr<tamrixcore::Node>& host) : IComponent(CT_TRACK, host) {}

  void SetCameraData(int width, int height, const maths::Matrix44& projection, std::int64_t projectionType);
  const CameraData& GetCameraData() const { return camera_; }
  // One frame's face; a face of fewer than 106 landmarks is refused (logged) and tracks nothing.
  void SetFaceData(bool advanced, const maths::vector3& angles, const std::vector<float>& landmarks,
                   const std::vector<float>& visibility, const maths::vector2& leftEye,
                   const maths::vector2& rightEye, float tongue);

  bool IsTracked() const { return estimate_.has_value(); }
  std::int64_t GetBlendshapeNumber() const { return static_cast<std::int64_t>(kBlendshapeCount); }
  std::optional<std::string_view> GetBlendshapeName(std::int64_t index) const;
  std::optional<float> GetBlendshapeWeight(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(kBlendshapeCount)) return std::nullopt;
    return estimate_ ? estimate_->weights[static_cast<std::size_t>(index)] : 0.0f;
  }
  // This frame's weights by index (GetBlendshapeNumber of them), empty without a face: for frame
  // steps that read them all.
  std::span<const float> GetBlendshapeWeights() const {
    return estimate_ ? std::span<const float>(estimate_->weights) : std::span<const float>();
  }
  std::optional<float> GetBlendshapeWeightAvg(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(kBlendshapeCount)) return std::nullopt;
    return estimate_ ? estimate_->averages[static_cast<std::size_t>(index)] : 0.0f;
  }
  // "left_eye_lmk", "right_eye_lmk" and "mouth_lmk", always (0 without a face).
  ConfidenceMap GetConfidence() const;
  std::optional<maths::vector3> GetLookat() const;
  maths::Quaternion GetTrackingRotation() const;

  using Script = std::function<std::optional<TrackingEstimate>()>;
  void SetScript(Script script) { script_ = std::move(script); }

 private:
  void OnUpdate(double timespan) override;
  static std::optional<std::size_t> Index(std::int64_t index);

  CameraData camera_;
  std::optional<TrackingEstimate> estimate_;
  // The last tracked frames' weights, a ring: `recentCount_` of them, the next written at `recentNext_`.
  // Rows are padded to a multiple of eight so that the sum over them vectorises.
  static constexpr std::size_t kRow = (kBlendshapeCount + 7) / 8 * 8;
  std::array<std::array<float, kRow>, kAverageFrames> recent_{};
  std::size_t recentCount_ = 0, recentNext_ = 0;
  bool fedThisFrame_ = false;
  Script script_;
};

// The face library's two modules as the behaviours name them, each with the tracker component's type.
struct FaceLibrary {
  std::string_view name;
  const value::NativeTypeRecord* TrackingComponent;
};
const FaceLibrary& libtolmi();
const FaceLibrary& libtolmiran();

// Registers the component type (CT_TRACK) in the current runtime; face::Install does.
void RegisterTrackingComponent();

}  // namespace glimmora::face::tolmi
