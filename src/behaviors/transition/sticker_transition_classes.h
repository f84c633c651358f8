#pragma once

#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"
// The module of the sticker state machines: its seven classes, registered by name, and its behaviour
// file "scrs:behavior/orvel_sticker_transition_attachment", which yields StickerBehaviorDesc.
namespace glimmora::behaviors::transition {

void RegisterStickerTransitionClasses(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
