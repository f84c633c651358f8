#pragma once
// The live portrait's library in a runtime: its single-object modules, the keyframe player
// (`portraitanim`, portraitAnim), the portrait detector (`portraitml`, portraitml) and the mouth rig
// (`mouthrig`, mouthrig), and the live portrait above them (`liveportrait`, liveportrait):
// runtime.Get<avatar::liveportrait::liveportrait>() and so on.
#include "runtime/library.h"

namespace glimmora::avatar::liveportrait {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::liveportrait
