#pragma once
// The value model in a runtime: the class table of its native types, the type ids it records and the
// shared texts of its table keys.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::value {

// Installs the library into the runtime once, after the libraries it builds on (none).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::value
