#pragma once
// vnectdection: the body-pose estimator of the avatar test entries ("avatar.posedection.vnectdection"),
// here a player of recorded estimates: it detects nothing. Initialize(model, folder) reads the folder's
// body pose file (kPoseFile, docs/formats.md "Body pose files"); the model file is only looked for.
// Each Estimate is that of the next frame: estimate n (from 0) answers the record of frame n, or of the
// last frame recorded before n; after the last recorded frame the count starts again at 0, as the
// recorded pictures loop. The picture handed in is not read (it may be absent).
//
// An estimate holds the 2D pose (the record's points2d, pixels of the estimator's image; empty when
// the record has none), the 3D pose (the 14 joints in millimetres in the camera's axes, then the root
// as a 15th joint when the record has one) and the scores (one per joint; empty when none recorded).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/model/body_pose_file.h"
#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::posepipeline {

struct PoseEstimate {
  std::vector<maths::vector2> pose2d;
  std::vector<maths::vector3> pose3d;
  std::vector<double> scores;
};

// What both recorded-pose estimators share (vnectdection and vnectdection_file): the records of the
// folder's body pose file and the frame count of the next estimate.
class RecordedPoses {
 public:
  // The body pose file in the estimator's folder.
  static constexpr const char* kPoseFile = "pose.txt";

  // The folder is joined to kPoseFile as it stands (so it ends with "/"). False, logged, when the pose
  // file is missing or breaks the format: every estimate is then none. A missing model is a warning.
  bool Initialize(const std::string& model, const std::string& folder);

  // The frame number the next Estimate answers (vnectdection_file: the next without a number).
  std::int64_t NextFrame() const { return next_; }
  const std::vector<avatar::halvine3d::BodyPoseRecord>& Records() const { return records_; }

 protected:
  // `name` begins the estimator's log lines.
  RecordedPoses(runtime::Runtime& runtime, const char* name);
  // The estimate of the last record at or before the frame (the first record's before it).
  PoseEstimate EstimateAt(std::int64_t frame) const;

  std::vector<avatar::halvine3d::BodyPoseRecord> records_;
  std::int64_t next_ = 0;

 private:
  const char* name_;
  corelib::IFileSystem& files_;
};

class vnectdection : public RecordedPoses {
 public:
  explicit vnectdection(runtime::Runtime& runtime);

  std::optional<PoseEstimate> Estimate(const tamrixcore::PixelStreamPtr& frame);
};

// The estimate a record answers.
PoseEstimate EstimateOf(const avatar::halvine3d::BodyPoseRecord& record);

}  // namespace glimmora::posepipeline
