#pragma once
// What the single-pass face lift's tests hand its driver in place of the runtime's detection input
// and makeup loader: face records made from landmark lists, the landmark messages the driver sends
// (every face's landmarks at each push), the loaded makeup types and the framework resolution.
#include <memory>
#include <optional>
#include <vector>

#include "detection/records/face_info.h"
#include "facelift/landmarks.h"
#include "facelift/single_pass_driver.h"

namespace glimmora::facelift::testing {

// A face record holding these relative points and angles (pitch, roll, yaw in degrees).
std::shared_ptr<detection::faceinfo> FaceRecord(const LandmarkList& keypoints, const LandmarkList& extra = {},
                                                std::optional<maths::vector3> pitchRollYaw = std::nullopt);

// The faces of frame `index` (from 0) of the example recording (examples/recordings/face-walk),
// relative points.
std::vector<LandmarkList> FaceWalkLandmarks(std::size_t index);

// The points scaled by `scale` about `from` and moved to `to`.
LandmarkList Placed(const LandmarkList& points, const Point& from, float scale, const Point& to);

struct SinglePassFrames {
  detection::FaceList faces;
  std::vector<std::vector<LandmarkList>> messages;  // one per push: every face's landmarks
  std::vector<std::int64_t> makeupList;
  maths::vector2 resolution{480.0f, 640.0f};

  SinglePassServices Services();
};

}  // namespace glimmora::facelift::testing
