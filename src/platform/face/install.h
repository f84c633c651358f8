#pragma once
// The face library in a runtime: the tracker component's type (CT_TRACK) and the library's settings
// (tolmi::FaceLibrarySettings).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::face {

// Installs the library into the runtime once, after the libraries it builds on (tamrixcore, vision).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::face
