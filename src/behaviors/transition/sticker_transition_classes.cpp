/*
 * Describes the script classes of the sticker state machines in the class table, then ties the
 * behaviour file's path to StickerBehaviorDesc. The action's class is the one that also needs the
 * runtime.
 */
#include "behaviors/transition/sticker_transition_classes.h"

#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_btn.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_mutex_group.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "behaviors/transition/sticker_transition_desc.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "core/behavior/behavior_loader.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

void RegisterStickerTransitionClasses(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeStickerBehaviorBtnClass(classes);
  DescribeStickerTriggerDescClass(classes);
  DescribeStickerActionDescClass(runtime, classes);
  DescribeStickerTransitionDescClass(classes);
  DescribeStickerMutexGroupItemClass(classes);
  DescribeStickerMutexGroupClass(classes);
  DescribeStickerBehaviorDescClass(classes);
  // Comes last, when StickerBehaviorDesc and the classes of its parts have been described, so that
  // loading the file finds them in the table.
  core::RegisterBehaviorClassFile<StickerBehaviorDesc>(kStickerTransitionPath, classes);
}

}  // namespace glimmora::behaviors::transition
