/*
 * Plays recorded body poses back as if they had been estimated. Initialize parses the pose file
 * into records_, and Estimate turns the frame count next_ into a record through EstimateAt and
 * EstimateOf. An empty records_ is the mark of a player that is not ready.
 */
#include "platform/posepipeline/vnectdection.h"

#include <utility>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::posepipeline {

RecordedPoses::RecordedPoses(runtime::Runtime& runtime, const char* name)
    : name_(name), files_(runtime.Get<corelib::IFileSystem>()) {}

bool RecordedPoses::Initialize(const std::string& model, const std::string& folder) {
  // Cleared before any check, so a failed call leaves no records from an earlier folder and
  // Estimate then answers nothing.
  records_.clear();
  next_ = 0;
  const std::string name = name_;
  if (!files_.isFileExist(model))
    core::WARNING(name + ": the model " + model + " is not there; the recorded poses are answered");
  const std::string path = folder + kPoseFile;
  const std::optional<std::string> text = files_.ReadFile(path);
  if (!text) {
    core::ERROR(name + ": the body pose file " + path + " cannot be read");
    return false;
  }
  std::string error;
  std::optional<std::vector<avatar::halvine3d::BodyPoseRecord>> records =
      avatar::halvine3d::ParseBodyPoses(*text, error);
  if (!records || records->empty()) {
    core::ERROR(name + ": " + path + ": " + (records ? std::string("no frame is recorded") : error));
    return false;
  }
  records_ = std::move(*records);
  return true;
}

// Needs at least one record, which callers check first, and records in ascending frame order,
// because the scan stops at the first later frame. With records at frames 0, 3 and 5, frame 4
// answers the record of frame 3.
PoseEstimate RecordedPoses::EstimateAt(std::int64_t frame) const {
  const avatar::halvine3d::BodyPoseRecord* found = &records_.front();
  for (const avatar::halvine3d::BodyPoseRecord& record : records_) {
    if (record.frame > frame) break;
    found = &record;
  }
  return EstimateOf(*found);
}

vnectdection::vnectdection(runtime::Runtime& runtime) : RecordedPoses(runtime, "vnectdection") {}

std::optional<PoseEstimate> vnectdection::Estimate(const tamrixcore::PixelStreamPtr&) {
  if (records_.empty()) return std::nullopt;
  // The wrap follows the last frame number, not the record count: records at 0, 3 and 5 give six
  // estimates, then next_ is 6 and returns to 0.
  if (next_ > records_.back().frame) next_ = 0;
  return EstimateAt(next_++);
}

PoseEstimate EstimateOf(const avatar::halvine3d::BodyPoseRecord& record) {
  PoseEstimate estimate;
  estimate.pose3d.assign(record.joints.begin(), record.joints.end());
  // The root goes last so that the joints keep their indices.
  if (record.root) estimate.pose3d.push_back(*record.root);
  if (record.points2d) estimate.pose2d.assign(record.points2d->begin(), record.points2d->end());
  if (record.scores) estimate.scores.assign(record.scores->begin(), record.scores->end());
  return estimate;
}

}  // namespace glimmora::posepipeline
