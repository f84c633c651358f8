#include "behaviors/install.h"

#include "behaviors/placeholders/test_behaviors.h"
#include "behaviors/recognition/recognition_classes.h"
#include "behaviors/transition/sticker_transition_classes.h"
#include "behaviors/tressel3/face_editor_behavior.h"
#include "behaviors/tressel3/fluid_particle_control.h"
#include "behaviors/utility/animation_autoplay.h"
#include "behaviors/utility/clone_behavior.h"
#include "behaviors/utility/hide_behaviors.h"
#include "behaviors/utility/material_switch_behavior.h"
#include "behaviors/utility/uvmove_behavior.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviors", {"core", "engine", "bundle_loading", "vision", "editor"})) return;
  transition::RegisterStickerTransitionClasses();
  recognition::RegisterRecognitionBehaviors();
  tressel3::RegisterFaceEditor();
  tressel3::RegisterFluidParticleControl();
  utility::RegisterAnimationAutoPlay();
  utility::RegisterCloneBehavior();
  utility::RegisterHideBehaviors();
  utility::RegisterMaterialSwitchBehavior();
  utility::RegisterUvMoveBehavior();
  placeholders::RegisterTestBehaviors();
}

}  // namespace glimmora::behaviors
