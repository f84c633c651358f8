#pragma once
// The global event bus and the transaction centre in a runtime.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::blueprint_events {

// Installs the library into the runtime once, after the libraries it builds on (core).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::blueprint_events
