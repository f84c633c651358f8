#include "behaviors/install.h"

#include "behaviors/transition/sticker_transition_classes.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors {

void Install(runtime::Runtime&) {
  transition::RegisterStickerTransitionClasses();
}

}  // namespace glimmora::behaviors
