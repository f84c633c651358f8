/*
 * Starts a keypoint service, runs it on frames and keeps its last points and confidences for the
 * caller. InitCnnDetection has to succeed before a run, since RunService asks ReadyToRun, which
 * also wants the mark and an arming. Update goes through RunService and answers what is kept,
 * whether or not a run took place. GetCount and GetData pass over the kept points and ask the
 * service object itself.
 */
#include "detection/ml/mldetection.h"

#include <string>

#include "core/logging.h"
#include "detection/records/frame_size.h"
#include "detection_defined/defined.h"

namespace glimmora::detection {

std::int64_t mldetection::NativeType() const {
  return detection_defined::MLServiceType(detectType_);
}

void mldetection::InitCnnDetection(int w, int h) {
  // Cleared before the start, so that after a failed one Update has no points of the former
  // service object to answer.
  pointarray_.reset();
  confidencearray_.reset();
  emptyKeypoints_.clear();
  const std::int64_t type = NativeType();
  const auto status = StartService(type, type, w, h);
  if (!status) {
    core::ERROR("detection=" + ModuleText() + "; DetectShell=" + ClassText());
    return;
  }
  if (*status != 0) {
    core::ERROR("detection:Init fail r=" + std::to_string(*status));
    return;
  }
  // The service object is new and a flag set before the start was only kept in extraFlag_, so it
  // is handed over here.
  service()->SetExtraDetectFlag(extraFlag_);
}

void mldetection::OnResizeView(int w, int h) {
  if (!hasBinding()) return;
  core::LOG("detectservice (" + std::to_string(GetWidth()) + "," + std::to_string(GetHeight()) + ")->(" +
            std::to_string(w) + "," + std::to_string(h) + ")");
  SetSize(w, h);
}

// At 200 x 100 the pixel (50, 25) becomes (-0.5, 0.5); y flips because pixels count downwards.
Points mldetection::ToRelative(const Points& pixels) const {
  // A size that is not valid (a view resized to nothing) converts to the origin, never to infinities.
  const FrameSize size(static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
  Points relative;
  relative.reserve(pixels.size());
  for (const maths::vector2& p : pixels) relative.push_back(detection::ToRelative(p, size));
  return relative;
}

void mldetection::RunService(const tamrixcore::PixelStreamPtr& stream) {
  if (!ReadyToRun()) return;
  if (!stream) {
    // The shell is still armed on this return, so the warning can come at each update until a
    // frame arrives.
    core::WARNING("detectservice:_Update NO ts");
    return;
  }
  std::optional<Points> landmarks = SourceLandmarks();
  mlservice::RunAnswer answer = service()->Run(landmarks ? landmarks : emptyKeypoints_, stream);
  confidencearray_ = std::move(answer.confidences);
  if (!answer.array) return;
  const bool gestures = detectType_ == detection_defined::detectType::HandClassify;
  pointarray_ = gestures ? std::move(*answer.array) : ToRelative(*answer.array);
  Disarm();
}

KeypointAnswer mldetection::Update(const tamrixcore::PixelStreamPtr& stream, double) {
  if (!hasBinding()) return {};
  RunService(stream);
  return {pointarray_, confidencearray_};
}

std::int64_t mldetection::GetCount(std::int64_t dataType) {
  if (!hasBinding() || !GetMark() || !isInitialized() || !service()) return 0;
  if (service()->GetInitStatus() == detection_defined::MLInitStatus::INITING) {
    core::LOG("INITING");
    return 0;
  }
  return service()->GetCount(dataType);
}

std::optional<std::vector<double>> mldetection::GetData(std::int64_t index, std::int64_t dataType) {
  if (!hasBinding() || !GetMark() || !isInitialized() || !service()) return std::nullopt;
  return service()->GetData(index, dataType);
}

void mldetection::SetExtraDetectFlag(std::int64_t flag) {
  if (!hasBinding()) return;
  extraFlag_ = flag;
  if (GetMark() && isInitialized() && service()) service()->SetExtraDetectFlag(flag);
}

}  // namespace glimmora::detection
