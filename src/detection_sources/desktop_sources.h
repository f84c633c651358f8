#pragma once
// Where the desktop sources plug into the selector: the webcam source, which the selector asks to
// open the camera, and the recorded image-sequence source it falls back on. A service of the
// runtime; the desktop sources fill it in (a selector without them finds no desktop source).
#include <functional>
#include <memory>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

// A desktop source that captures from a webcam.
class CameraVideoDetect : public basevideodetect {
 public:
  // Opens the camera; false when none opens.
  virtual bool TryOpenCamera() = 0;
};

struct DesktopSources {
  std::function<std::shared_ptr<CameraVideoDetect>()> camera;
  std::function<std::shared_ptr<basevideodetect>()> file;
};

// Fills the runtime's DesktopSources with this system's desktop sources: the webcam source
// (windowsvideodetect_camera, over the runtime's CaptureModule) and the recorded-frames source
// (windowsvideodetect_file). A desktop host calls it before the selector first runs.
void InstallDesktopSources(runtime::Runtime& runtime);

}  // namespace glimmora::detection_sources
