#pragma once
// The behaviour-tree runtime in a runtime: its root (Tressel3); the inputs the effect node
// library reads are the detection vocabulary's (detection_defined::EffectInputs).
#include "runtime/library.h"

namespace glimmora::behaviortree {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::behaviortree
