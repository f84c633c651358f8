/*
 * Asks the shell for keypoints, counts and data only while the detector is marked and its shell
 * initialised.
 */
#include "detection/segment/facecnndetect.h"

#include "core/logging.h"

namespace glimmora::detection {

void facecnndetect::OnInitializeUnmarked() {
  core::ERROR("facecnndetect:Initialize cnndetectmark is false");
}

std::optional<KeypointAnswer> facecnndetect::GetSegKeypointArray() {
  if (!CanAskShell()) return std::nullopt;
  // The early return above leaves the cache alone, so the cached getter still answers the last
  // result after unmarking.
  cache_ = cnndetection_.Update(FrameStream(), FrameTime());
  return cache_;
}

std::int64_t facecnndetect::GetCount(std::int64_t dataType) {
  return CanAskShell() ? cnndetection_.GetCount(dataType) : 0;
}

std::optional<std::vector<double>> facecnndetect::GetData(std::int64_t index, std::int64_t dataType) {
  if (!CanAskShell()) return std::nullopt;
  return cnndetection_.GetData(index, dataType);
}

}  // namespace glimmora::detection
