#pragma once
// The computer-vision and augmented-reality components in a runtime: their component types with the
// engine.
#include "runtime/library.h"

namespace glimmora::vision {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::vision
