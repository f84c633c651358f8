/*
 * Fills the runtime's DesktopSources with two factories, each making a new source per call; they
 * hold the runtime by reference, so it must outlive them.
 */
#include "detection/sources/desktop_sources.h"

#include "detection/sources/camera_video_detect.h"
#include "detection/sources/file_video_detect.h"

namespace glimmora::detection {

void InstallDesktopSources(runtime::Runtime& runtime) {
  DesktopSources& desktop = runtime.Get<DesktopSources>();
  desktop.camera = [&runtime] { return std::make_shared<windowsvideodetect_camera>(runtime); };
  desktop.file = [&runtime] { return std::make_shared<windowsvideodetect_file>(runtime); };
}

}  // namespace glimmora::detection
