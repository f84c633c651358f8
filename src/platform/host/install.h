#pragma once
// The host-app bridge module in a runtime (the host registers its bridge there).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::host {

// Installs the library into the runtime once, after the libraries it builds on (tamrixcore).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::host
