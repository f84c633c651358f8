#pragma once
// The render engine stand-in in a runtime: the engine module, made now (it installs the engine's classes
// and their members), and the shader entity. It draws on the null device until a device is given.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::tamrixcore {

// Installs the library into the runtime once, after the libraries it builds on (corelib).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::tamrixcore
