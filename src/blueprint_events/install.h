#pragma once
// The global event bus and the transaction centre in a runtime.
#include "core/install.h"
#include "runtime/library.h"

namespace glimmora::blueprint_events {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"blueprint_events", {&core::kLibrary}, &Install};

}  // namespace glimmora::blueprint_events
