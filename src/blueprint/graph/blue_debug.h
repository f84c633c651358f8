#pragma once
// BlueDebugYield: where the editor's debugger may stop a running graph. A node's run (Update, and a
// compiled plan's block after its pulls) and an event entry call it in the editor mode; it calls the
// runtime's debugger when one is installed, the node carries a breakpoint (debugStatus) and its graph
// is running. Outside the editor, or without a debugger, it does nothing.
#include <functional>

#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BlueNode;

// The editor's debugger: selects the graph's host, records {graph, node uid} and suspends the script
// until the user continues (the editor side provides it).
using BlueDebugger = std::function<void(BlueNode& node)>;

// Installs (or, with none, removes) the runtime's debugger.
void InstallBlueDebugger(runtime::Runtime& rt, BlueDebugger debugger);

void BlueDebugYield(BlueNode& node);

}  // namespace glimmora::blueprint
