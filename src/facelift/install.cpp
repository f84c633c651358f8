#include "facelift/install.h"

#include "runtime/runtime.h"

namespace glimmora::facelift {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("facelift", {"render"})) return;
}

}  // namespace glimmora::facelift
