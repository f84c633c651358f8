#pragma once
// The behaviour-tree runtime in a runtime: the inputs the effect node library reads.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::behaviortree {

// Installs the library into the runtime once, after the libraries it builds on (core).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::behaviortree
