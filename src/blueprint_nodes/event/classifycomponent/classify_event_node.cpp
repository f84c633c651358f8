#include "blueprint_nodes/event/classifycomponent/classify_event_node.h"

#include <algorithm>

#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace EHINT = blueprint_defined::EHINT;

// ---- the shared part ----

const PinInfoMap& ClassifyEventNode::PinInfos(std::int64_t pinType) const {
  if (pinType == blueprint_defined::PIN_DATA_INPUT)
    if (const PinInfoMap* own = ownInputs_.Table()) return *own;
  return BlueNode::PinInfos(pinType);
}

void ClassifyEventNode::_SetupInstanceInfoTable(bool freshType) {
  if (freshType || !myUnFixComboType) {
    myUnFixComboType = core::Extend(core::types::ScriptTypes().ClassifyType, std::nullopt);
    core::types::SetComboData(myUnFixComboType, {}, {});
    offered_.clear();
  }
  ownInputs_.Retype(cls(), 2, myUnFixComboType);
}

std::vector<vision::ClassifyCode> ClassifyEventNode::_GetCompCurrentDetectType(
    const value::Value& component) {
  std::vector<vision::ClassifyCode> codes;
  auto classify = component.isNil() ? nullptr : component.asHandleOf<vision::ClassifyComponent>();
  if (!classify) return codes;
  if (classify->FaceExpression)
    for (const vision::ClassifyCode& code : vision::ClassifyComponent::GetFaceTypes()) codes.push_back(code);
  if (classify->HandClassify)
    for (const vision::ClassifyCode& code : vision::ClassifyComponent::GetHandTypes()) codes.push_back(code);
  return codes;
}

bool ClassifyEventNode::_IsCompPin(const value::TablePtr& pin) {
  return IsDataInput(pin, 1);
}

value::Value ClassifyEventNode::ChosenType() const {
  value::TablePtr pin = InputPin(*this, 2);
  return pin ? pin->rawget("literal") : value::Value();
}

void ClassifyEventNode::SetChosenType(std::int64_t code) {
  if (value::TablePtr pin = InputPin(*this, 2)) pin->rawset("literal", value::Int(code));
}

void ClassifyEventNode::FillChoices(const value::Value& component) {
  if (!myUnFixComboType) _SetupInstanceInfoTable(false);
  value::Values codes, names;
  offered_.clear();
  for (const vision::ClassifyCode& code : _GetCompCurrentDetectType(component)) {
    codes.push_back(value::Int(code.code));
    names.push_back(value::Value(std::string(code.name)));
    offered_.push_back(code.code);
  }
  core::types::SetComboData(myUnFixComboType, codes, names);
}

void ClassifyEventNode::ClearChoices() {
  FillChoices(value::Value());
}

void ClassifyEventNode::PruneChoice(const value::Value& component) {
  FillChoices(component);
  const std::optional<std::int64_t> chosen = ChosenType().asInteger();
  if (!chosen || std::find(offered_.begin(), offered_.end(), *chosen) == offered_.end()) SetChosenType(0);
}

value::Value ClassifyEventNode::CheckLinkedComponent() {
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) return {};
  return LinkedComponentOrFail(*this, *linked).value_or(value::Value());
}

void ClassifyEventNode::_OnDeserialize() {
  BlueNode::_OnDeserialize();
  _SetupInstanceInfoTable(false);
}

void ClassifyEventNode::_OnCreateWithEditor(const value::Values& args) {
  BlueNode::_OnCreateWithEditor(args);
  _SetupInstanceInfoTable(false);
}

void ClassifyEventNode::_OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
                                const value::TablePtr&) {
  if (!IsEditorMode() || !_IsCompPin(pin) || !other) return;
  const value::Value held = HeldBy(*other, "comp");
  if (other->IsNodeType(blueprint_defined::COMPONENT_NODE) && !held.isAbsent()) {
    if (!Exists(held)) {
      core::ERROR(std::string(EHINT::COMP_LOST));
      return;
    }
    FillChoices(held);
    SetChosenType(0);
    return;
  }
  core::ERROR(std::string(EHINT::NOT_LINK_TO_COMP));
  core::ERROR(Label() + " error " + std::to_string(other->GetFunctionType()) + "," + value::ToText(held));
}

void ClassifyEventNode::_OnUnLink(const value::TablePtr& pin) {
  if (IsEditorMode() && _IsCompPin(pin)) _Reset();
}

void ClassifyEventNode::_OnUpdateByEditor() {
  if (!IsEditorMode()) return;
  BlueNode::_OnUpdateByEditor();
  _OnCompile();
}

// ---- "Classify" ----

bool Classify::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  const value::Value listened = component.isAbsent() ? InputAt(inputs, 1) : component;
  isCfgEdge = InputAt(inputs, 3).truthy();
  const value::Value& chosen = InputAt(inputs, 2);
  core::WARNING("Classify " + value::ToText(chosen));
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      value::Value(ContentPathOf(listened)), value::Int(chosen.asInteger().value_or(0)), entry,
      value::Value(owner.shared_from_this()));
  return true;
}

void Classify::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  output = InputAt(args, 1);
  const value::Table* record = output.tablePointer();
  if (!record) {
    outputs.clear();
    return;
  }
  outputs = {record->rawget("humanId"), record->rawget("point"), record->rawget("size"),
             record->rawget("isHigh"), record->rawget("isEdge")};
}

BlueNode::Branch Classify::_OnNextBranch() {
  const value::Table* record = output.tablePointer();
  const bool edge = record && record->rawget("isEdge").truthy();
  const bool high = record && record->rawget("isHigh").truthy();
  if (isCfgEdge && !edge) return 0;
  return high ? 1 : 2;
}

bool Classify::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  value::Value tested = component;
  if (!component.isAbsent()) {
    if (!Exists(component)) return FailWith(*this, EHINT::COMP_LOST);
  } else {
    if (!LinkedNodeOf(*this, 1)) {
      _Reset();
      return FailWith(*this, EHINT::PIN_1_EMPTY);
    }
    tested = CheckLinkedComponent();
    if (tested.isAbsent()) return false;
  }
  PruneChoice(tested);
  return true;
}

void Classify::_Reset() {
  if (!component.isAbsent() && Exists(component)) return;
  ClearChoices();
  SetChosenType(0);
}

void Classify::_SetComp(const value::Value& comp) {
  component = comp;
  if (!comp.isAbsent() && Exists(comp)) FillChoices(comp);
}

void Classify::_OnDeserializePost() {
  BlueNode::_OnDeserializePost();
  if (!component.isAbsent() && Exists(component)) FillChoices(component);
}

bool Classify::LiteralMismatchOnCompile(const value::Table& pin, const PinInfo& info) {
  return info.pinType == blueprint_defined::PIN_DATA_INPUT && info.argId == 1 &&
         BlueUtility::isBlueSelf(pin.rawget("literal"), OwnRuntime().Get<BlueMarkers>()) &&
         !component.isAbsent() && Exists(component);
}

bool Classify::ReflectFilterFtnOnPrefab(const value::Value&, std::string_view member, const value::Value&) {
  return member == "component";
}

bool Classify::GetBound(std::string_view name, value::Value& out) const {
  if (name != "component") return ClassifyEventNode::GetBound(name, out);
  out = component;
  return true;
}

bool Classify::SetBound(std::string_view name, const value::Value& value) {
  if (name != "component") return ClassifyEventNode::SetBound(name, value);
  _SetComp(value);
  return true;
}

}  // namespace glimmora::blueprint
