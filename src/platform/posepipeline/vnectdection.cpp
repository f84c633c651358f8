#include "platform/posepipeline/vnectdection.h"

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::posepipeline {

vnectdection::vnectdection(runtime::Runtime& runtime) : files_(runtime.Get<corelib::IFileSystem>()) {}

bool vnectdection::Initialize(const std::string& model, const std::string& folder) {
  records_.clear();
  next_ = 0;
  if (!files_.isFileExist(model))
    core::WARNING("vnectdection: the model " + model + " is not there; the recorded poses are answered");
  const std::string path = folder + kPoseFile;
  const std::optional<std::string> text = files_.ReadFile(path);
  if (!text) {
    core::ERROR("vnectdection: the body pose file " + path + " cannot be read");
    return false;
  }
  std::string error;
  std::optional<std::vector<avatar::halvine3d::BodyPoseRecord>> records =
      avatar::halvine3d::ParseBodyPoses(*text, error);
  if (!records || records->empty()) {
    core::ERROR("vnectdection: " + path + ": " + (records ? std::string("no frame is recorded") : error));
    return false;
  }
  records_ = std::move(*records);
  return true;
}

std::optional<PoseEstimate> vnectdection::Estimate(const tamrixcore::PixelStreamPtr&) {
  if (records_.empty()) return std::nullopt;
  if (next_ > records_.back().frame) next_ = 0;
  const avatar::halvine3d::BodyPoseRecord* found = &records_.front();
  for (const avatar::halvine3d::BodyPoseRecord& record : records_) {
    if (record.frame > next_) break;
    found = &record;
  }
  ++next_;
  return EstimateOf(*found);
}

PoseEstimate EstimateOf(const avatar::halvine3d::BodyPoseRecord& record) {
  PoseEstimate estimate;
  estimate.pose3d.assign(record.joints.begin(), record.joints.end());
  if (record.root) estimate.pose3d.push_back(*record.root);
  if (record.points2d) estimate.pose2d.assign(record.points2d->begin(), record.points2d->end());
  if (record.scores) estimate.scores.assign(record.scores->begin(), record.scores->end());
  return estimate;
}

}  // namespace glimmora::posepipeline
