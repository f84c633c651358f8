/*
 * Puts rigid-body overlap nodes on the event bus and filters their events by the other body's
 * name. RegisterTriggerFunc works out the content path to listen on and stores the pattern. For an
 * event, Overlaps tests the name against the stored pattern and sets nextExecIdx, which the
 * inherited _OnNextBranch hands out. The path helpers answer an empty string for a missing or
 * released component instead of failing.
 */
#include "blueprint/templates/overlay_base.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/name_pattern.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

bool IsDataInput(const value::TablePtr& pin, std::int64_t argId) {
  return pin && pin->rawget("pinType") == value::Int(blueprint_defined::PIN_DATA_INPUT) &&
         pin->rawget("argId") == value::Int(argId);
}

std::string ContentPathOf(const value::Value& component) {
  auto native = component.asHandleOf<tamrixcore::IComponent>();
  return native && !native->isReleased() ? native->GetContentPath() : std::string();
}

std::string ListenedRigidBodyPath(const value::Value& componentOrNode) {
  if (auto node = componentOrNode.asHandleOf<tamrixcore::Node>(); node && !node->isReleased()) {
    auto body = node->GetComponent(tamrixcore::CT_RIGID_BODY);
    // A node without a rigid body gives an empty path, and RegisterTriggerFunc registers under it
    // all the same.
    return body ? ContentPathOf(value::Value(body)) : std::string();
  }
  return ContentPathOf(componentOrNode);
}

void OverLayBase::DeclareTemplate(BlueNodeClass& cls, const BlueMarkers& markers) {
  const value::Value self(markers.BlueSelf());
  cls.SetFunctionName("End Overlay");
  cls.SetFunctionType(blueprint_defined::EVENT_FUNCTION_NODE);
  cls.SetEventType(blueprint_defined::EventType::RegisterCallback);
  cls.RegisterInput(1, NativeTypeValue(*tamrixcore::ComponentTypeRecord(tamrixcore::CT_RIGID_BODY)),
                    "component", "刚体组件", self);
  cls.RegisterInput(2, value::Value(core::types::ScriptTypes().StringType), "regex", "regex",
                    value::Value(blueprint_defined::EMPTY_STRING));
  cls.RegisterExecOutput(TRIGGER, "exec", "exec");
}

bool OverLayBase::Overlaps(const value::Value& params) {
  const value::Table* record = params.tablePointer();
  const value::Value name = record ? record->get("otherName") : value::Value();
  // An event without a text `otherName` is tested as an empty name: the empty pattern still
  // triggers, the pattern "a" does not.
  const std::string* text = name.asString();
  const bool found = FindNamePattern(regexString, text ? std::string_view(*text) : std::string_view());
  nextExecIdx = found ? TRIGGER : BREAK;
  return found;
}

bool OverLayBase::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  const value::Value& pattern = InputAt(inputs, 2);
  const std::string* text = pattern.asString();
  // The pattern is copied at registration, and Overlaps does not read input 2 itself. EMPTY_STRING
  // becomes the empty pattern, which lets every name through.
  regexString = text && *text != blueprint_defined::EMPTY_STRING ? *text : std::string();
  // shared_from_this needs an owner that is already held by a shared_ptr.
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      value::Value(ListenedRigidBodyPath(InputAt(inputs, 1))), value::Value(_GetType()), entry,
      value::Value(owner.shared_from_this()));
  return true;
}

bool OverLayBase::_OnCompile() {
  // Drops the hint of the compile before. A hint can also accompany success, so the return value,
  // not compileResult, tells whether the node passed.
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) {  // a hint: the node listens on the host's body
    compileResult = std::string(blueprint_defined::EHINT::PIN_1_EMPTY);
    return true;
  }
  return LinkedComponentOrFail(*this, *linked).has_value();
}

void OverLayBase::_OnDeserialize() {
  BlueNode::_OnDeserialize();
  value::TablePtr pin = InputPin(*this, 2);
  // Only a missing literal is filled in; one that is present is kept whatever its type.
  if (!pin || !pin->rawget("literal").isAbsent()) return;
  core::ERROR("OverLayBase empty ....... ");
  pin->rawset("literal", value::Value(""));
}

}  // namespace glimmora::blueprint
