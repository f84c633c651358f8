#pragma once
// The camera entry's library in a runtime: the record relay, the adapters that put the sticker system
// and the mini-game host into their slots, and the package scripts' collector.
#include "blueprint/install.h"
#include "blueprint_events/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "minigame/install.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "scenefx/install.h"
#include "script/install.h"
#include "sticker/install.h"

namespace glimmora::camera {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "camera",
    {&feature::kLibrary, &detection_sources::kLibrary, &sticker::kLibrary, &minigame::kLibrary,
     &scenefx::kLibrary, &blueprint_events::kLibrary, &blueprint::kLibrary, &script::kLibrary,
     &engine::kLibrary, &render::kLibrary, &host::kLibrary, &pages::shell::kLibrary},
    &Install};

}  // namespace glimmora::camera
