/*
 * Answers recorded poses by frame number, or by the inherited count next_ when no number is given.
 */
#include "platform/posepipeline/vnectdection_file.h"

#include "core/logging.h"

namespace glimmora::posepipeline {

vnectdection_file::vnectdection_file(runtime::Runtime& runtime)
    : RecordedPoses(runtime, "vnectdection_file") {}

std::optional<PoseEstimate> vnectdection_file::Estimate(std::optional<std::int64_t> frame) {
  if (records_.empty()) return std::nullopt;
  std::int64_t wanted = frame.value_or(next_);
  if (wanted < 0) {
    core::ERROR("vnectdection_file: no frame " + std::to_string(wanted));
    return std::nullopt;
  }
  // Wraps by the last frame number plus one: with 5 as the last, frame 13 becomes 1 and next_
  // becomes 2.
  wanted %= records_.back().frame + 1;
  next_ = wanted + 1;
  return EstimateAt(wanted);
}

}  // namespace glimmora::posepipeline
