#pragma once
// The computer-vision and augmented-reality components in a runtime: their component types with the
// engine.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::vision {

// Installs the library into the runtime once, after the libraries it builds on (tamrixcore).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::vision
