#pragma once
// The detection vocabulary in a runtime: what the effect nodes read of each frame (EffectInputs).
#include "runtime/library.h"

namespace glimmora::detection_defined {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::detection_defined
