#include "facelift/install.h"

#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "runtime/runtime.h"

namespace glimmora::facelift {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("facelift", {"render"})) return;
  // The shared warp modules: every driver sees one strength per module.
  runtime.Provide<NoseShin>();
  runtime.Provide<MouthScale>();
}

}  // namespace glimmora::facelift
