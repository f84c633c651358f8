#pragma once
// The blueprint runtime in a runtime: its type registry, singletons, markers, node classes and editor
// state, and its bundle readers on the loader (the blueprint modules themselves are set up lazily, at
// the first blueprint record a load reads).
#include "runtime/library.h"

namespace glimmora::blueprint {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::blueprint
