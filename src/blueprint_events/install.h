#pragma once
// The global event bus and the transaction centre in a runtime.
#include "runtime/library.h"

namespace glimmora::blueprint_events {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::blueprint_events
