#pragma once
// The core runtime in a runtime: script classes, the bundle system and its decode limits, JSON files,
// the shared random generator and the callback registry.
#include "runtime/library.h"

namespace glimmora::core {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::core
