#pragma once
// The desktop webcam module in a runtime.
#include "runtime/library.h"

namespace glimmora::videocapture {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::videocapture
