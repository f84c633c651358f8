#pragma once
// The script host of package scripts (Lua 5.4) in a runtime.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::script {

// Installs the library into the runtime once, after the libraries it builds on (core).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::script
