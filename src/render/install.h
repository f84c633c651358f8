#pragma once
// Scene nodes, the render queue and textures in a runtime: the render queue, the filter queue, the
// past-frame ring effects drive as one object (historicalframe) and the particle update service.
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/videoprocess/install.h"
#include "runtime/library.h"

namespace glimmora::render {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "render", {&engine::kLibrary, &tamrixcore::kLibrary, &videoprocess::kLibrary}, &Install};

}  // namespace glimmora::render
