#pragma once
// The detection sources in a runtime: the selector of the current platform's source and the desktop
// sources it may choose from (none until a desktop host installs them).
#include "runtime/library.h"

namespace glimmora::detection_sources {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::detection_sources
