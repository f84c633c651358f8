#pragma once
// The machine-learning service stand-in in a runtime: its service feed and the shells of its modules.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::mlservice {

// Installs the library into the runtime once, after the libraries it builds on (tamrixcore).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::mlservice
