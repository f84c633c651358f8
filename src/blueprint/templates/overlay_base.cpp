#include "blueprint/templates/overlay_base.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/events/event_dispatcher.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/name_pattern.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/component_factory.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

bool IsDataInput(const core::TablePtr& pin, std::int64_t argId) {
  return pin && pin->rawget("pinType") == core::Int(defined::PIN_DATA_INPUT) &&
         pin->rawget("argId") == core::Int(argId);
}

std::string ContentPathOf(const core::Value& component) {
  auto native = component.asHandleOf<tamrixcore::IComponent>();
  return native && !native->isReleased() ? native->GetContentPath() : std::string();
}

void OverLayBase::DeclareTemplate(BlueNodeClass& cls) {
  const core::Value self(runtime::Current().Get<BlueMarkers>().BlueSelf());
  cls.SetFunctionName("End Overlay");
  cls.SetFunctionType(defined::EVENT_FUNCTION_NODE);
  cls.SetEventType(defined::EventType::RegisterCallback);
  cls.RegisterInput(1, NativeTypeValue(*tamrixcore::ComponentTypeRecord(tamrixcore::CT_RIGID_BODY)),
                    "component", "刚体组件", self);
  cls.RegisterInput(2, core::Value(core::types::ScriptTypes().StringType), "regex", "regex", core::Value(""));
  cls.RegisterExecOutput(TRIGGER, "exec", "exec");
}

bool OverLayBase::Overlaps(const core::Value& params) {
  const core::Table* record = params.tablePointer();
  const core::Value name = record ? record->get("otherName") : core::Value();
  const std::string* text = name.asString();
  const bool found = FindNamePattern(regexString, text ? std::string_view(*text) : std::string_view());
  nextExecIdx = found ? TRIGGER : BREAK;
  return found;
}

bool OverLayBase::RegisterTriggerFunc(const core::FunctionPtr& entry, BluePrint& owner) {
  const core::Values& inputs = _GetInput();
  const core::Value& pattern = InputAt(inputs, 2);
  const std::string* text = pattern.asString();
  regexString = text && *text != defined::EMPTY_STRING ? *text : std::string();
  runtime::Current().Get<EventDispatcher>().RegisterCallback(core::Value(ContentPathOf(InputAt(inputs, 1))),
                                                             core::Value(_GetType()), entry,
                                                             core::Value(owner.shared_from_this()));
  return true;
}

bool OverLayBase::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) return FailWith(*this, defined::EHINT::PIN_1_EMPTY);
  const core::Value component = HeldBy(*linked, "comp");
  if (linked->IsNodeType(defined::COMPONENT_NODE) && component.isAbsent())
    return FailWith(*this, defined::EHINT::NOT_LINK_TO_COMP);
  if (!Exists(component)) return FailWith(*this, defined::EHINT::COMP_LOST);
  return true;
}

void OverLayBase::_OnDeserialize() {
  BlueNode::_OnDeserialize();
  core::TablePtr pin = InputPin(*this, 2);
  if (!pin || !pin->rawget("literal").isAbsent()) return;
  core::ERROR("OverLayBase empty ....... ");
  pin->rawset("literal", core::Value(""));
}

void OverLayBase::_OnLink(const core::TablePtr& pin, const BlueNodePtr& other, const core::TablePtr&) {
  CheckLinkedComponentEd(pin, other);
}

void OverLayBase::_OnUnLink(const core::TablePtr& pin) {
  ReportUnlinkedComponentEd(pin);
}

void OverLayBase::_OnUpdateByEditor() {
  BlueNode::_OnUpdateByEditor();
  _OnCompile();
}

}  // namespace glimmora::blueprint
