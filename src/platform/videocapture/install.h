#pragma once
// The desktop webcam module in a runtime.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::videocapture {

// Installs the library into the runtime once, after the libraries it builds on (tamrixcore).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::videocapture
