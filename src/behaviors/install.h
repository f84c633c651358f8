#pragma once
// The effect behaviours in a runtime: the classes that editor-made scenes attach to their nodes,
// each registered by name for the bundle reader and behind its behaviour file for LoadBehavior.
// The composition root installs the library; nothing below it links it.
#include "blueprint/install.h"
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "engine/install.h"
#include "platform/avatarhub/install.h"
#include "platform/editor/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "runtime/library.h"

namespace glimmora::behaviors {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "behaviors",
    {&core::kLibrary, &engine::kLibrary, &bundle_loading::kLibrary, &tamrixcore::kLibrary, &vision::kLibrary,
     &editor::kLibrary, &face::kLibrary, &host::kLibrary, &avatarhub::kLibrary, &blueprint_events::kLibrary,
     &blueprint::kLibrary, &detection::kLibrary},
    &Install};

}  // namespace glimmora::behaviors
