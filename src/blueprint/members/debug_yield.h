#pragma once
// BlueDebugYield: the breakpoint stop of a node that is about to run its body. Outside the editor it
// does nothing. In the editor a node whose breakpoint flag (`debugStatus`) is set, on a graph that is
// running, is handed to the runtime's pause hook (none by default: the run goes on), which may hold
// the run until the user continues.
#include <functional>

#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BlueNode;

using BlueDebugPause = std::function<void(BlueNode& node)>;

// The pause hook of a runtime (the editor's debugger, or a test); an empty hook removes it.
void SetBlueDebugPause(runtime::Runtime& rt, BlueDebugPause pause);

void BlueDebugYield(runtime::Runtime& rt, BlueNode& node);

}  // namespace glimmora::blueprint
