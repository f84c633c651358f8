#pragma once
// The runtime of one benchmark: its own, made current for the benchmark's length, with the libraries
// the benchmark builds on installed, as a test's runtime has them.
#include "runtime/runtime.h"

namespace glimmora::bench {

// Every library, as the composition root installs them for a desktop host with the null device.
runtime::Runtime& Composed(runtime::OwnedRuntime& owned);
// The value model, the core library and the core runtime.
runtime::Runtime& CoreOnly(runtime::OwnedRuntime& owned);
// The value model, the core library and the engine stand-in.
runtime::Runtime& EngineStandIn(runtime::OwnedRuntime& owned);
// The engine layer, with what it builds on (the core, the engine stand-in, scene-bundle loading).
runtime::Runtime& EngineLayer(runtime::OwnedRuntime& owned);

// The blueprint runtime and its node library, with what they build on.
runtime::Runtime& Blueprints(runtime::OwnedRuntime& owned);
// The core and the behaviour-tree runtime.
runtime::Runtime& BehaviourTrees(runtime::OwnedRuntime& owned);
// The core and the script host.
runtime::Runtime& Scripts(runtime::OwnedRuntime& owned);

}  // namespace glimmora::bench
