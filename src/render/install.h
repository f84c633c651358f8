#pragma once
// Scene nodes, the render queue and textures in a runtime: the render queue, the filter queue, the
// past-frame ring effects drive as one object (historicalframe) and the particle update service.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::render {

// Installs the library into the runtime once, after the libraries it builds on (engine).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::render
