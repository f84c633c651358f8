#pragma once
// The live portrait's library in a runtime: its single-object modules, the keyframe player
// (`portraitanim`, portraitAnim), the portrait detector (`portraitml`, portraitml) and the mouth rig
// (`mouthrig`, mouthrig), and the live portrait above them (`liveportrait`, liveportrait):
// runtime.Get<avatar::liveportrait::liveportrait>() and so on.
#include "avatar/facemorph/install.h"
#include "core/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatar::liveportrait {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_liveportrait",
    {&render::kLibrary, &face::kLibrary, &host::kLibrary, &core::kLibrary, &avatar::facemorph::kLibrary},
    &Install};

}  // namespace glimmora::avatar::liveportrait
