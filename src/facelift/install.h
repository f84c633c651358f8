#pragma once
// The face lift in a runtime: its warp modules are services of the runtime, one shared instance each
// (warp_module.h), provided here as each module lands; the single-pass face lift registers its post
// effect and puts its driver in the "facelift" kind's place.
#include "runtime/library.h"

namespace glimmora::facelift {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::facelift
