/*
 * Registers two factories, each of which builds a new source whenever it is called; no source is
 * built during the registration itself.
 */
#include "detection_sources/desktop_sources.h"

#include "detection_sources/camera_video_detect.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/file_video_detect.h"

namespace glimmora::detection_sources {

void InstallDesktopSources(runtime::Runtime& runtime) {
  DesktopSources& desktop = runtime.Get<DesktopSources>();
  // Both lambdas hold the runtime by reference, so it must outlive them.
  desktop.camera = [&runtime] { return std::make_shared<windowsvideodetect_camera>(runtime); };
  desktop.file = [&runtime] { return std::make_shared<windowsvideodetect_file>(runtime); };
}

}  // namespace glimmora::detection_sources
