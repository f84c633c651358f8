#pragma once
// The face lift in a runtime: its warp modules are services of the runtime, one shared instance each
// (warp_module.h), provided here as each module lands.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::facelift {

// Installs the library into the runtime once, after the libraries it builds on (render).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::facelift
