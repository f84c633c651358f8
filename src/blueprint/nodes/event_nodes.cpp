/*
 * Registers the event nodes from which a graph's execution starts: begin play, tick and touch.
 * Each gets a "then" exec output and no exec input. Touch alone also has to hook itself to the
 * event dispatcher, which RegisterTriggerFunc does.
 */
#include "blueprint/nodes/event_nodes.h"

#include "blueprint/events/event_dispatcher.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

bool TouchPressNode::RegisterTriggerFunc(const core::FunctionPtr& entry, BluePrint& owner) {
  _GetInput();
  // The blueprint goes along as the last argument, tying the callback to its graph.
  // shared_from_this needs the blueprint to be held by a shared_ptr already, so this cannot run
  // from its constructor.
  runtime::Current().Get<EventDispatcher>().RegisterCallback(
      core::Value(defined::Event::TouchGlobalPath),
      core::Value(defined::Event::TouchGlobalEvent::TOUCH_PRESS), entry,
      core::Value(owner.shared_from_this()));
  return true;
}

namespace {

// Changes the class it is given and hands it back, so callers can add data outputs afterwards.
BlueNodeClassPtr EventClass(BlueNodeClassPtr cls, std::string name) {
  cls->nodeName = std::move(name);
  cls->nodeType = defined::EVENT_FUNCTION_NODE;
  cls->RegisterExecOutput(1, "then");
  return cls;
}

}  // namespace

void RegisterEventNodes(BlueNodeClasses& classes) {
  const core::Value any(core::types::ScriptTypes().AnyType);
  classes.Register("bluecore.event.on_begin_play",
                   EventClass(BlueNodeClass::Define<BlueNode>(), "_OnBeginPlay"));
  BlueNodeClassPtr tick = EventClass(BlueNodeClass::Define<EventArgumentNode>(), "_OnTick");
  tick->RegisterOutput(1, core::Value(core::types::ScriptTypes().FloatType), "delta time");
  classes.Register("bluecore.event.on_tick", tick);
  BlueNodeClassPtr touch = EventClass(BlueNodeClass::Define<TouchPressNode>(), "_OnTouch");
  // Set on this class alone, the one whose node registers a callback.
  touch->eventType = defined::EventType::RegisterCallback;
  touch->RegisterOutput(1, any, "params");
  classes.Register("bluecore.event.on_touch", touch);
}

}  // namespace glimmora::blueprint
