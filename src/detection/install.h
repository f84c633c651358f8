#pragma once
// Detection input in a runtime: the frame size of the face results, head pose, the landmark input of
// the ML detectors and the segmentation detectors.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::detection {

// Installs the library into the runtime once, after the libraries it builds on (core, tamrixcore, mlservice,
// host).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::detection
