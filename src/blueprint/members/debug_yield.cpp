/*
 * Keeps one pause callback per runtime and calls it for a node whose debugStatus is set, provided
 * the editor mode is on and the node's blueprint is running.
 */
#include "blueprint/members/debug_yield.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {
namespace {

// Only its address matters, as the key of the runtime's slot.
const int kPauseKey = 0;

BlueDebugPause& PauseOf(runtime::Runtime& rt) {
  return rt.Local<BlueDebugPause>(&kPauseKey, [] { return BlueDebugPause(); });
}

}  // namespace

void SetBlueDebugPause(runtime::Runtime& rt, BlueDebugPause pause) {
  PauseOf(rt) = std::move(pause);
}

void BlueDebugYield(runtime::Runtime& rt, BlueNode& node) {
  if (!IsEditorMode() || !node.debugStatus) return;
  std::shared_ptr<BluePrint> graph = node.GetGraph();
  if (!graph || !graph->IsRunning()) return;
  // A pause that was never set tests false, so the node simply runs on.
  if (BlueDebugPause& pause = PauseOf(rt)) pause(node);
}

}  // namespace glimmora::blueprint
