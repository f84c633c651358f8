#include "behaviors/install.h"

#include "behaviors/transition/sticker_transition_classes.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviors", {"core", "engine", "bundle_loading", "vision", "editor"})) return;
  transition::RegisterStickerTransitionClasses();
}

}  // namespace glimmora::behaviors
