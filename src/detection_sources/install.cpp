#include "detection_sources/install.h"

#include "detection_sources/desktop_sources.h"
#include "detection_sources/host_camera_frames.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<DesktopSources>();
  runtime.Provide<HostCameraFrames>();
  runtime.Provide<videodecet>();
}

}  // namespace glimmora::detection_sources
