#pragma once
// The sticker system in a runtime: its entry, the version-1 trigger behaviour, the element managers,
// the hair render target (hairtarget) and the random generator of its transitions.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::sticker {

// Installs the library into the runtime once, after the libraries it builds on (render, detection_sources,
// behaviortree).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::sticker
