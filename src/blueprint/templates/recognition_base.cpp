/*
 * Follows one entry of the result lists a recognition component pushes and turns its coming and
 * going into exec outputs. RegisterTriggerFunc picks the component to listen on and fixes the face
 * index and the edge mode. Each event then enters _OnUpdate, which looks the face up and passes
 * its presence to ApplyPresence. The state between events is lastDetect, so events have to arrive
 * in order, and _OnReset makes the next present face count as new. The stored `component` takes
 * precedence over input 1 both when compiling and when registering.
 */
#include "blueprint/templates/recognition_base.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint/templates/presence_rule.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

void RecognitionBase::DeclareTemplate(BlueNodeClass& cls, const BlueMarkers& markers) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const value::Value recognition = NativeTypeValue(vision::RecognitionComponent::Type());
  cls.SetFunctionName("n/a");
  cls.SetFunctionType(blueprint_defined::EVENT_FUNCTION_NODE);
  cls.SetEventType(blueprint_defined::EventType::RegisterCallback);
  cls.RegisterInput(1, recognition, "component", "监听组件", value::Value(markers.BlueSelf()));
  cls.RegisterInput(2, value::Value(c.IntType), "index", "face index(从1开始)", value::Int(1));
  cls.RegisterInput(3, value::Value(c.BoolType), "isEdge", "从无到有触发一次(OnTrigger)", value::Bool(false));
  cls.RegisterExecOutput(TRIGGER, "OnTrigger", "execute");
  cls.RegisterExecOutput(RELEASE, "OnRelease", "execute");
  DeclareComponentMember(cls);
}

void RecognitionBase::DeclareComponentMember(BlueNodeClass& cls) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const value::Value recognition = NativeTypeValue(vision::RecognitionComponent::Type());
  const value::TablePtr declared = cls.record()->rawget("__typeinfos").asTable();
  // Declares the member only if the class record does not list it yet, so calling this again on
  // the same class is harmless.
  if (!declared || declared->rawget("component").isAbsent())
    core::MemberRegister(cls.record(), "component",
                         value::Value(core::Construct(c.ReferenceType, {recognition})));
}

bool RecognitionBase::_HasType(const value::Value& value) const {
  auto recognition = value.asHandleOf<vision::RecognitionComponent>();
  // One shared bit is enough: detect types 6 (binary 110) pass for type 2 and fail for type 1.
  return recognition && (recognition->GetDetectTypes() & _GetType()) != 0;
}

// Leaves component, faceID and isEdge alone, as they are settings and not event state. The
// constructor calls this too, and there an override in a derived class does not run.
void RecognitionBase::_OnReset() {
  _formatOutputArray = value::Value();
  lastDetect = false;
  nextExecIdx = BREAK;
}

bool RecognitionBase::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  const value::Value listened = component.isAbsent() ? InputAt(inputs, 1) : component;
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      value::Value(ContentPathOf(listened)), _GetEventType(), entry, value::Value(owner.shared_from_this()));
  const std::int64_t index = InputAt(inputs, 2).asInteger().value_or(1);
  // Faces count from 1, so 0 and negative indices fall back to the first face, as does an input
  // that is no integer.
  faceID = index <= 0 ? 1 : index;
  isEdge = InputAt(inputs, 3).truthy();
  return true;
}

value::Value RecognitionBase::_GetEventType() const {
  return value::Int(_GetType());
}

void RecognitionBase::ApplyPresence(bool present) {
  // For present, present, absent, absent the outputs are 1, 1, 2, 0, and with isEdge 1, 0, 2, 0.
  // Next also updates lastDetect, so call this once per event.
  nextExecIdx = PresenceRule::Next(present, isEdge, lastDetect);
}

value::Values RecognitionBase::_OnUpdate(const value::Values& args) {
  _formatOutputArray = InputAt(args, 1);
  const value::Table* list = _formatOutputArray.tablePointer();
  // An argument that is no table counts as a list without faces, so it releases a face that was
  // present before.
  const value::Value face = list ? list->rawget(faceID) : value::Value();
  ApplyPresence(!face.isAbsent());
  // On a release the chain still runs through RELEASE, but without a result value.
  if (face.isAbsent()) return {};
  return {face};
}

bool RecognitionBase::CheckComponent(bool typeRequired) {
  value::Value tested = component;
  // A stored component that was released fails here; the link is not tried as a substitute.
  // Without a stored one, an unlinked input fails the compile, unlike in OverLayBase.
  if (!component.isAbsent()) {
    if (!Exists(component)) return FailWith(*this, blueprint_defined::EHINT::COMP_LOST);
  } else {
    BlueNodePtr linked = LinkedNodeOf(*this, 1);
    if (!linked) return FailWith(*this, blueprint_defined::EHINT::PIN_1_EMPTY);
    const std::optional<value::Value> held = LinkedComponentOrFail(*this, *linked);
    if (!held) return false;
    tested = *held;
  }
  // FailWith answers false, so the result is !typeRequired: the hint is kept in both cases, but
  // the compile fails only when the type is required.
  if (!_HasType(tested)) return FailWith(*this, blueprint_defined::EHINT::NOT_ENABLE) || !typeRequired;
  return true;
}

bool RecognitionBase::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  return CheckComponent();
}

bool RecognitionBase::LiteralMismatchOnCompile(const value::Table& pin, const PinInfo& info) {
  // True only for input 1 with the self marker as its literal while a live component is stored,
  // the case where RegisterTriggerFunc ignores the input. The pin tests come first, so other pins
  // skip the marker lookup.
  return info.pinType == blueprint_defined::PIN_DATA_INPUT && info.argId == 1 &&
         BlueUtility::isBlueSelf(pin.rawget("literal"), OwnRuntime().Get<BlueMarkers>()) && Exists(component);
}

bool RecognitionBase::GetBound(std::string_view name, value::Value& out) const {
  if (name != "component") return BlueNode::GetBound(name, out);
  out = component;
  return true;
}

bool RecognitionBase::SetBound(std::string_view name, const value::Value& value) {
  if (name != "component") return BlueNode::SetBound(name, value);
  // Stored unchecked; CheckComponent tests it at the next compile.
  component = value;
  return true;
}

}  // namespace glimmora::blueprint
