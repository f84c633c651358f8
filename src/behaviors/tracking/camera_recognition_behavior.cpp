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

bool CameraRecognitionBehavior::GetBound(std::string_view name, value::Value& out) const {
  if (name == "camera")
    out = Handle(camera_);
  else if (name == "recognition")
    out = Handle(recognition_);
  else
    return false;
  return true;
}

bool CameraRecognitionBehavior::SetBound(std::string_view name, const value::Value& value) {
  if (name == "camera")
    camera_ = value.asHandleOf<tamrixcore::CameraComponent>();
  else if (name == "recognition")
    recognition_ = value.asHandleOf<vision::RecognitionComponent>();
  else
    return false;
  return true;
}

}  // namespace glimmora::behaviors::tracking
