#pragma once
// The desktop's device cameras for the engine's camera system (tamrixcore/camera_system.h): a
// recording played frame by frame, each pull the next image (looping) with the face points of its
// line of the point file, or the first webcam's latest frame.
#include <string>
#include <vector>

#include "platform/tamrixcore/camera_system.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::detection_sources {

// The images in play order and the point file (none: faceless frames). An image that does not decode
// is logged and gives no frame; a point line that does not read is logged and gives no points.
tamrixcore::CameraDevice RecordedCameraDevice(std::vector<std::string> images, std::string points);

// The runtime's capture module's camera 0, opened at the first pull; no frame while none opens or
// none has come yet.
tamrixcore::CameraDevice WebcamCameraDevice(runtime::Runtime& runtime);

}  // namespace glimmora::detection_sources
