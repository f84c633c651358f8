#pragma once
// The mini-game host in a runtime, with the model animation module its games reach by name.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::minigame {

// Installs the library into the runtime once, after the libraries it builds on (behaviortree,
// detection_sources, render, script).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::minigame
