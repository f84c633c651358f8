#pragma once
// The older face-driven heads' library in a runtime: the face-mesh model's module `facemesh` and the
// blendshape head's module `blendshape`, which scripts reach as the modules "facemesh" and
// "blendshape"; and the shape-model head (shapehead::orvelblendshape), which the blendshape transfer
// demo page builds.
#include "runtime/library.h"

namespace glimmora::avatar::heads {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::heads
