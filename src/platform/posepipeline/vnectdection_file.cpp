#include "platform/posepipeline/vnectdection_file.h"

#include <utility>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::posepipeline {

vnectdection_file::vnectdection_file(runtime::Runtime& runtime)
    : files_(runtime.Get<corelib::IFileSystem>()) {}

bool vnectdection_file::Initialize(const std::string& model, const std::string& folder) {
  records_.clear();
  next_ = 0;
  if (!files_.isFileExist(model))
    core::WARNING("vnectdection_file: the model " + model + " is not there; the recorded poses are answered");
  const std::string path = folder + vnectdection::kPoseFile;
  const std::optional<std::string> text = files_.ReadFile(path);
  if (!text) {
    core::ERROR("vnectdection_file: the body pose file " + path + " cannot be read");
    return false;
  }
  std::string error;
  std::optional<std::vector<avatar::halvine3d::BodyPoseRecord>> records =
      avatar::halvine3d::ParseBodyPoses(*text, error);
  if (!records || records->empty()) {
    core::ERROR("vnectdection_file: " + path + ": " +
                (records ? std::string("no frame is recorded") : error));
    return false;
  }
  records_ = std::move(*records);
  return true;
}

std::optional<PoseEstimate> vnectdection_file::Estimate(std::optional<std::int64_t> frame) {
  if (records_.empty()) return std::nullopt;
  std::int64_t wanted = frame.value_or(next_);
  if (wanted < 0) {
    core::ERROR("vnectdection_file: no frame " + std::to_string(wanted));
    return std::nullopt;
  }
  wanted %= records_.back().frame + 1;
  const avatar::halvine3d::BodyPoseRecord* found = &records_.front();
  for (const avatar::halvine3d::BodyPoseRecord& record : records_) {
    if (record.frame > wanted) break;
    found = &record;
  }
  next_ = wanted + 1;
  return EstimateOf(*found);
}

}  // namespace glimmora::posepipeline
