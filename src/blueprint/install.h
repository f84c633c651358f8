#pragma once
// The blueprint runtime in a runtime: its type registry, singletons, markers, node classes and editor
// state, and its bundle readers on the loader (the blueprint modules themselves are set up lazily, at
// the first blueprint record a load reads).
#include "blueprint_events/install.h"
#include "engine/install.h"
#include "platform/vision/install.h"
#include "runtime/library.h"

namespace glimmora::blueprint {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "blueprint", {&blueprint_events::kLibrary, &engine::kLibrary, &vision::kLibrary}, &Install};

}  // namespace glimmora::blueprint
