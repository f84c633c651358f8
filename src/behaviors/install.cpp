#include "behaviors/install.h"

#include "behaviors/recognition/recognition_classes.h"
#include "behaviors/transition/sticker_transition_classes.h"
#include "behaviors/tressel3/face_editor_behavior.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviors", {"core", "engine", "bundle_loading", "vision", "editor"})) return;
  transition::RegisterStickerTransitionClasses();
  recognition::RegisterRecognitionBehaviors();
  tressel3::RegisterFaceEditor();
}

}  // namespace glimmora::behaviors
