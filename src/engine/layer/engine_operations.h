#pragma once
// The engine's own operations, bound by name on the engine's classes when the layer starts
// installing (the first step: obtaining the native engine module). Extensions keep and call them.
#include "runtime/runtime_fwd.h"

namespace glimmora::engine {

void BindEngineOperations(runtime::Runtime& runtime);

}  // namespace glimmora::engine
