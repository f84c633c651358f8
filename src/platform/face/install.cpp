#include "platform/face/install.h"

#include "platform/face/tolmi/face_tracking.h"
#include "platform/face/tolmi/tracking_component.h"
#include "runtime/runtime.h"

namespace glimmora::face {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<tolmi::FaceLibrarySettings>();
  tolmi::RegisterTrackingComponent();
}

}  // namespace glimmora::face
