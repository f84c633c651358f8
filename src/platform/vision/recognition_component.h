#pragma once
// RecognitionComponent and CatFaceComponent: face detectors. Their result is a map from result type
// to that type's data: a list (from 1, one entry per face) of number lists. The result types are the
// component's constants; the member Type (GetDetectTypes here, since Type() names the class record)
// is the bit set of those it runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vision/vision_component.h"
#include "value/value.h"

namespace glimmora::vision {

class RecognitionComponent : public IVisionComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Result types (bits of Type).
  static constexpr std::int64_t cvFace = 1 << 0;
  static constexpr std::int64_t cvIrisDetection = 1 << 1;
  static constexpr std::int64_t cvAdvancedLandmark = 1 << 2;
  static constexpr std::int64_t cvFaceAttribution = 1 << 3;
  static constexpr std::int64_t cvTongueDetection = 1 << 4;
  static constexpr std::int64_t cvForeheadDetection = 1 << 5;

  // Face-mesh regions (UpdateMakeupVertex): the first id of each group, its members following it.
  static constexpr std::int64_t cvFaceMesh_CheekAllFace = 100;  // +1 cheek, +2 full face
  static constexpr std::int64_t cvFaceMesh_EyeBrowLash = 110;   // +1..+6 left eye, right eye, left brow,
                                                                // right brow, left lashes, right lashes
  static constexpr std::int64_t cvFaceMesh_Mouth = 120;
  static constexpr std::int64_t cvFaceMesh_Iris = 130;  // +1 left, +2 right

  explicit RecognitionComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : IVisionComponent(CT_CV_RECOGNITION, host) {}

  std::int64_t GetDetectTypes() const { return types_; }
  void SetDetectTypes(std::int64_t types) { types_ = types; }

  // This frame's results: a table from result type to the list of faces, or absent.
  value::Value GetResult() const;
  // Whether this frame's results hold a face of any type; of person `faceId` (from 1).
  bool HasResult() const;
  bool HasResultWithIndex(std::int64_t faceId) const;
  // One face's number list for one type (faceId from 1); an empty list when there is none.
  value::Value GetResultByTypeAndBodyIdx(std::int64_t type, std::int64_t faceId) const;
  // What the host feeds for the frame. Host-fed results win: once the host feeds, the detector no
  // longer runs.
  void SetResult(value::Value result) {
    result_ = std::move(result);
    hostFed_ = true;
  }

  // The detector this stand-in runs when its node updates (while enabled and not fed by the host):
  // it hands the frame's results over with Detected.
  using Detector = std::function<void(RecognitionComponent&)>;
  void SetDetector(Detector detector) { detector_ = std::move(detector); }
  bool HasDetector() const { return static_cast<bool>(detector_); }
  void Detected(value::Value result, std::optional<maths::vector2> size, const maths::vector3& meanSkin);
  bool HostFed() const { return hostFed_; }

  // The mean skin colour of the frame's first face, each component 0..255 (0: none measured).
  const maths::vector3& GetMeanSkinRGB() const { return meanSkin_; }
  void SetMeanSkinRGB(const maths::vector3& colour) { meanSkin_ = colour; }

 private:
  std::int64_t types_ = cvFace;
  void OnUpdate(double timespan) override;

  value::Value result_;
  maths::vector3 meanSkin_{0.0f};
  Detector detector_;
  bool hostFed_ = false;
};

class CatFaceComponent : public IVisionComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  static constexpr std::int64_t cvCatface = 1 << 10;

  explicit CatFaceComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : IVisionComponent(CT_CV_CATFACE, host) {}

  value::Value GetResult() const;
  void SetResult(value::Value result) { result_ = std::move(result); }

  // The member Type: the bit set of what it detects (cat faces unless switched off).
  std::int64_t GetDetectTypes() const { return types_; }
  void SetDetectTypes(std::int64_t types) { types_ = types; }

 private:
  value::Value result_;
  std::int64_t types_ = cvCatface;
};

// Binds the members scene bundles store (Enable, Mode, ShareCV, Type); RegisterVisionComponents does.
void BindRecognitionMembers(value::ClassTable& classes);
// Binds the classifier's and the cat-face detector's stored members; RegisterVisionComponents does.
void BindDetectorMembers(value::ClassTable& classes);

}  // namespace glimmora::vision
