#pragma once
// The detection sources in a runtime: the selector of the current platform's source and the desktop
// sources it may choose from (none until a desktop host installs them).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::detection_sources {

// Installs the library into the runtime once, after the libraries it builds on (detection, render, host,
// videocapture, editor, behaviortree).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::detection_sources
