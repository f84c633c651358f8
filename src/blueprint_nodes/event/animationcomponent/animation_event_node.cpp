#include "blueprint_nodes/event/animationcomponent/animation_event_node.h"

#include <cmath>

#include "blueprint/core/markers.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/engine_pins.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/logging.h"
#include "platform/tamrixcore/component.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

value::Value Field(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

const AnimationEventKind& KindOf(const BlueNode& node) {
  return static_cast<const AnimationEventClass&>(node.cls()).kind;
}

}  // namespace

bool RegisterAnimationEvent(BlueNode& node, const AnimationEventKind& kind, const value::Values& inputs,
                            const value::FunctionPtr& entry, BluePrint& owner) {
  auto component = ComponentOnPin<tamrixcore::IComponent>(node, InputAt(inputs, 1), "component",
                                                          kind.component, kind.className);
  if (component && component->GetComponentType() != kind.component) {
    LogMissingComponent(node, "component", kind.className);
    component = nullptr;
  }
  if (!component) return false;
  std::string eventType = kind.eventType;
  if (kind.frameArg > 0) {
    const std::optional<double> frame = InputAt(inputs, kind.frameArg).asNumber();
    eventType = blueprint_defined::Event::FrameTrigger(frame ? std::llround(*frame) : 0);
  }
  RegisterOnBus({value::Value(component->GetContentPath()), value::Value(eventType)}, entry, owner);
  return true;
}

NodeDeclaration AnimationEventDeclaration(runtime::Runtime& rt, std::string file, std::string name,
                                          const value::Value& componentType) {
  return NodeDeclaration(std::move(file), std::move(name))
      .OnBus({})
      .In("component", componentType, "the component to listen to",
          value::Value(rt.Get<BlueMarkers>().BlueSelf()))
      .ExecOut("OnTrigger", "execute");
}

bool RunsAfter(const value::Value& edge, const value::Value& record) {
  return !edge.truthy() || Field(record, "isEdge") == value::Bool(true);
}

bool AnimationEventNode::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  edge = InputAt(inputs, KindOf(*this).edgeArg);
  RegisterAnimationEvent(*this, KindOf(*this), inputs, entry, owner);
  return true;
}

void AnimationEventNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  output = InputAt(args, 1);
  outputs.clear();
}

bool OnAniEndWithType::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  edge = InputAt(inputs, KindOf(*this).edgeArg);
  aniName = InputAt(inputs, 2);
  RegisterAnimationEvent(*this, KindOf(*this), inputs, entry, owner);
  return true;
}

void OnAniEndWithType::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  output = InputAt(args, 1);
  outputs.clear();
}

BlueNode::Branch OnAniEndWithType::_OnNextBranch() {
  if (!RunsAfter(edge, output)) return 0;
  const value::Value ended = Field(output, "aniName");
  if (aniName != ended) return 0;
  core::WARNING("OnAniEnd--self.aniName: " + value::ToText(aniName));
  core::WARNING("OnAniEnd--self.output.aniName: " + value::ToText(ended));
  return 1;
}

}  // namespace glimmora::blueprint
