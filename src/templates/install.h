#pragma once
// The template features' library in a runtime: the keypoint parse services and the classes of the
// video and photo-to-video templates.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::templates {

// Installs the library into the runtime once, after the libraries it builds on (render, host).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::templates
