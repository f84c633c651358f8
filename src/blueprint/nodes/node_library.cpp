/*
 * Registers the event, flow and variable reference nodes with a runtime's BlueNodeClasses, once
 * per runtime.
 */
#include "blueprint/nodes/node_library.h"

#include "blueprint/graph/node_classes.h"
#include "blueprint/nodes/event_nodes.h"
#include "blueprint/nodes/flow_nodes.h"
#include "blueprint/variable/variable_ref_nodes.h"

namespace glimmora::blueprint {

void InstallNodeLibrary(runtime::Runtime& rt) {
  static const char key = 0;
  // The address of key identifies the flag, so its value is irrelevant.
  bool& installed = rt.Local<bool>(&key, [] { return false; });
  if (installed) return;
  // Set before registering, so a nested call returns at once.
  installed = true;
  BlueNodeClasses& classes = rt.Get<BlueNodeClasses>();
  RegisterEventNodes(classes);
  RegisterFlowNodes(classes);
  RegisterVariableRefNodes(classes);
}

}  // namespace glimmora::blueprint
