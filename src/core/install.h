#pragma once
// The core runtime in a runtime: script classes, the bundle system and its decode limits, JSON files,
// the shared random generator and the callback registry.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::core {

// Installs the library into the runtime once, after the libraries it builds on (corelib).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::core
