#pragma once
// The core library in a runtime: the log, the file service with its path prefixes, the profiler, the
// worker services, the static ids, the timer and the application control.
#include "runtime/library.h"

namespace glimmora::corelib {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::corelib
