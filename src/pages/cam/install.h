#pragma once
// The native camera path in a runtime: the modules cam.CameraProperties, cam.CameraDeviceManager and
// cam.CameraSystem that scripts `require`, over the runtime's CameraDeviceManager and its CameraSystem
// wrapper (which takes the engine's camera system when the host provided one before this installs);
// and the camera capture test entry main_camera, by name with the page entries.
#include "runtime/library.h"

namespace glimmora::pages::cam {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::cam
