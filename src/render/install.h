#pragma once
// Scene nodes, the render queue and textures in a runtime: the render queue, the filter queue, the
// past-frame ring effects drive as one object (historicalframe) and the particle update service.
#include "runtime/library.h"

namespace glimmora::render {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::render
