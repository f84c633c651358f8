#include "avatar/emoji/expression_detect.h"

#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {

ExpressionDetect::ExpressionDetect(runtime::Runtime& runtime)
    : posture_(runtime.Get<detection::transposture>()),
      source_(runtime.Get<detection_sources::videodecet>()),
      detection_(DetectionServices::Of(runtime), CountChecks::Lax, ModuleTrackerFiles()) {}

bool ExpressionDetect::Initialize(const detection::CameraView* camera) {
  posture_.Initialize(camera);
  if (!detection_._InitTolmiran()) {
    corelib::LogError("Failed to init tolmiran.");
    return false;
  }
  detection_.zptInited = false;
  return true;
}

std::optional<detection::Posture> ExpressionDetect::GetPosition(const detection::CameraView* camera) {
  posture_.Reset();
  const detection::FaceList& faces = source_.Source().GetFaces();
  posture_.Update(faces, camera);
  const detection::PostureList& postures = posture_.GetPostures();
  if (postures.empty()) return std::nullopt;
  return postures.front();
}

}  // namespace glimmora::avatar::emoji
