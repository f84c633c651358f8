/*
 * Adds the face library to a runtime: its step provides the tracking settings and registers the
 * tracking component, after the tamrixcore and vision libraries have been installed.
 */
#include "platform/face/install.h"

#include "platform/face/tolmi/face_tracking.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "runtime/runtime.h"

namespace glimmora::face {

constexpr runtime::Library kLibrary{"face", {&tamrixcore::kLibrary, &vision::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<tolmi::FaceLibrarySettings>();
  tolmi::RegisterTrackingComponent();
}

}  // namespace glimmora::face
