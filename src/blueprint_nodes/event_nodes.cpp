/*
 * Connects touch presses on the event bus to graph chains: the node class is registered in the
 * library, and each node later registers its entry with the dispatcher.
 */
#include "blueprint_nodes/event_nodes.h"

#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

// The graph is passed along with the entry as a shared handle, so owner must already be managed by
// a shared_ptr.
bool TouchPressNode::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  _GetInput();
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      value::Value(blueprint_defined::Event::TouchGlobalPath),
      value::Value(blueprint_defined::Event::TouchGlobalEvent::TOUCH_PRESS), entry,
      value::Value(owner.shared_from_this()));
  return true;
}

namespace {

// Changes the given class in place and returns it; exec output 1 is "then".
BlueNodeClassPtr EventClass(BlueNodeClassPtr cls, std::string name) {
  cls->nodeName = std::move(name);
  cls->nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
  cls->RegisterExecOutput(1, "then");
  return cls;
}

}  // namespace

void RegisterEventNodes(BlueNodeClasses& classes) {
  const value::Value any(core::types::ScriptTypes().AnyType);
  BlueNodeClassPtr touch = EventClass(BlueNodeClass::Define<TouchPressNode>(), "_OnTouch");
  touch->eventType = blueprint_defined::EventType::RegisterCallback;
  // Output 1 matches the single value EventArgumentNode writes, the event's argument.
  touch->RegisterOutput(1, any, "params");
  classes.Register("bluecore.event.on_touch", touch);
}

}  // namespace glimmora::blueprint
