#pragma once
// The face lift in a runtime: its warp modules are services of the runtime, one shared instance each
// (warp_module.h), provided here as each module lands; the single-pass face lift registers its post
// effect and puts its driver in the "facelift" kind's place.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::facelift {

// Installs the library into the runtime once, after the libraries it builds on (render,
// posteffect, beauty).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::facelift
