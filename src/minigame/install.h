#pragma once
// The mini-game host in a runtime, with the model animation module its games reach by name.
#include "behaviortree/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"
#include "sound/install.h"
#include "sticker/install.h"

namespace glimmora::minigame {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "minigame",
    {&behaviortree::kLibrary, &detection_sources::kLibrary, &sound::kLibrary, &render::kLibrary,
     &script::kLibrary, &core::kLibrary, &sticker::kLibrary, &feature::kLibrary},
    &Install};

}  // namespace glimmora::minigame
