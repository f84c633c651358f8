#pragma once
// The host-app bridge module in a runtime (the host registers its bridge there).
#include "runtime/library.h"

namespace glimmora::host {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::host
