/*
 * Stores the camera and recognition references with a log line each, and lists both as bound
 * fields.
 */
#include "behaviors/tracking/camera_recognition_behavior.h"

#include "core/logging.h"

namespace glimmora::behaviors::tracking {

void CameraRecognitionBehavior::SetCamera(std::shared_ptr<tamrixcore::CameraComponent> camera) {
  camera_ = std::move(camera);
  core::LOG("[Bilinear]: SET CAMERA");
}

void CameraRecognitionBehavior::SetRecongnition(std::shared_ptr<vision::RecognitionComponent> recognition) {
  recognition_ = std::move(recognition);
  core::LOG("[Bilinear]: SET REC");
}

// The array is static because the returned span only points at it; the strings are the names the
// two members are bound under.
std::span<const BoundField<CameraRecognitionBehavior>> CameraRecognitionBehavior::BoundFields() {
  static constexpr BoundField<CameraRecognitionBehavior> kFields[] = {
      bound::Field<&CameraRecognitionBehavior::camera_>("camera"),
      bound::Field<&CameraRecognitionBehavior::recognition_>("recognition")};
  return kFields;
}

}  // namespace glimmora::behaviors::tracking
