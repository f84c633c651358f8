#pragma once
// The node library in a runtime: its classes, registered in the blueprint runtime's node classes the
// first time a blueprint is made (node_library.h).
#include "blueprint/install.h"
#include "platform/editor/install.h"
#include "platform/host/install.h"
#include "runtime/library.h"
#include "sound/install.h"

namespace glimmora::blueprint_nodes {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "blueprint_nodes",
    {&blueprint::kLibrary, &sound::kLibrary, &host::kLibrary, &editor::kLibrary},
    &Install};

}  // namespace glimmora::blueprint_nodes
