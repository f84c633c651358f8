#pragma once
// The event entry nodes of the node library: their chain runs when their event comes.
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

// An event whose argument is handed on as output 1 (the frame time, the bus event's parameters),
// written in place; a plan reads it in place.
class EventArgumentNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override { return {InputAt(args, 1)}; }
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override {
    outputs.resize(1);
    outputs[0] = InputAt(args, 1);
  }
  bool OutputsInPlace() const override { return true; }
};

// A touch press from the event bus.
class TouchPressNode : public EventArgumentNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
};

void RegisterEventNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
