/*
 * Keeps one debugger per runtime and hands it a node with a breakpoint while the node's graph runs
 * in the editor mode.
 */
#include "blueprint/graph/blue_debug.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {
namespace {

BlueDebugger& Debugger(runtime::Runtime& rt) {
  // Its address identifies the runtime's slot; the value is not used. The factory supplies an
  // empty debugger until one is installed.
  static const char key = 0;
  return rt.Local<BlueDebugger>(&key, [] { return BlueDebugger(); });
}

}  // namespace

void InstallBlueDebugger(runtime::Runtime& rt, BlueDebugger debugger) {
  Debugger(rt) = std::move(debugger);
}

void BlueDebugYield(BlueNode& node) {
  if (!node.debugStatus || !IsEditorMode()) return;
  const std::shared_ptr<BluePrint> graph = node.GetGraph();
  if (!graph || !graph->IsRunning()) return;
  // Copied: the debugger may be replaced while it holds the script.
  if (BlueDebugger debugger = Debugger(graph->OwnRuntime())) debugger(node);
}

}  // namespace glimmora::blueprint
