#pragma once
// FaceInputs: what both heads hand their tracker each frame, gathered as they come (no count is
// logged): the first face's 106 pixel landmarks (as points for the detectors and as the flat list x1,
// y1, ..., x106, y106), the iris points 20 and 40 of the iris detector (a point at exactly (0, 0)
// replaced by landmark 105 for the left eye, 106 for the right), the x of the tongue detector's first
// point, the face's (pitch, roll, yaw) reordered to (pitch, yaw, roll) and the host bridge's
// visibilities.
#include <memory>
#include <optional>
#include <vector>

#include "detection/records/face_info.h"
#include "maths/maths.h"
#include "platform/face/tolmi/face_tracking.h"
#include "platform/mlservice/machinelearning_service.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::detection_sources {
class basevideodetect;
}
namespace glimmora::host {
class BridgeModule;
}

namespace glimmora::avatar::heads {

inline constexpr std::int64_t kIrisType = 6, kTongueType = 10;
inline constexpr std::size_t kLandmarks = 106;

// The tracker's own record of one face's inputs.
using FaceInputs = face::tolmi::TrackInputs;

class FaceInputGatherer {
 public:
  FaceInputGatherer();
  // The inputs of the first face; false when the source, a detector or the face falls short. The
  // lists of the answer are reused from frame to frame.
  bool Gather(detection_sources::basevideodetect& source, const detection::FaceList& faces,
              const tamrixcore::PixelStreamPtr& frame, mlservice::MachinelearningService& iris,
              mlservice::MachinelearningService& tongue, host::BridgeModule& bridge);
  const FaceInputs& Inputs() const { return inputs_; }

 private:
  std::optional<mlservice::Points> keyPoints_;
  FaceInputs inputs_;
};

}  // namespace glimmora::avatar::heads
