#pragma once
// The node library in a runtime: its classes, registered in the blueprint runtime's node classes the
// first time a blueprint is made (node_library.h).
#include "runtime/library.h"

namespace glimmora::blueprint_nodes {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::blueprint_nodes
