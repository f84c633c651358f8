#include "platform/face/install.h"

#include "platform/face/tolmi/tracking_component.h"
#include "runtime/runtime.h"

namespace glimmora::face {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("face", {"tamrixcore", "vision"})) return;
  tolmi::RegisterTrackingComponent();
}

}  // namespace glimmora::face
