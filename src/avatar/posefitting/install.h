#pragma once
// The pose-fitting library in a runtime: tensors, differentiable expressions and the dogleg solver.
// It keeps no state in a runtime and installs nothing of its own; it writes to the core's log.
#include "runtime/library.h"

namespace glimmora::avatar::posefitting {

extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::posefitting
