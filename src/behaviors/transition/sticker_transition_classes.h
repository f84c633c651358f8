#pragma once
// The module of the sticker state machines: its seven classes, registered by name, and its behaviour
// file "scrs:behavior/orvel_sticker_transition_attachment", which yields StickerBehaviorDesc.
namespace glimmora::behaviors::transition {

void RegisterStickerTransitionClasses();

}  // namespace glimmora::behaviors::transition
