#pragma once
// vnectdection_file: the file-driven body-pose estimator of the pose-driving test entry
// ("avatar.posedection.vnectdection_file"). Like vnectdection it detects nothing: Initialize(model,
// folder) reads the folder's body pose file (vnectdection::kPoseFile, docs/formats.md "Body pose
// files"); the model file is only looked for. Estimate(frame) answers the record of that frame number
// (from 0), or of the last frame recorded before it; frames past the recording wrap round to its start,
// as the recorded pictures loop. Without a frame number (a detection source that offers no current
// frame) it counts the frames itself: the first call answers frame 0, the next frame 1, and so on. A
// frame number given sets the count to the frame after it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/model/body_pose_file.h"
#include "platform/posepipeline/vnectdection.h"

namespace glimmora::posepipeline {

class vnectdection_file : public RecordedPoses {
 public:
  explicit vnectdection_file(runtime::Runtime& runtime);

  // Nothing before a successful Initialize or for a negative frame number.
  std::optional<PoseEstimate> Estimate(std::optional<std::int64_t> frame = std::nullopt);
};

}  // namespace glimmora::posepipeline
