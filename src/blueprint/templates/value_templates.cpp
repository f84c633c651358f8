/*
 * Keeps the name combo of the value nodes in step with what data input 1 refers to, and checks at
 * compile time that the reference and the choice are usable. _SetupInstanceInfoTable first gives
 * the node a combo type of its own. Linking, loading or an editor update then collects the
 * matching names from the referenced post effect or script instance and passes them to Offer.
 * Unlinking empties the list and the choice. The post-effect nodes also read or write the
 * parameter here when they run, while the script templates stop at the compile checks.
 */
#include "blueprint/templates/value_templates.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "core/members/mpairs.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

// Null for a value that is not a script component and for a released one, so callers test a single
// result.
value::TablePtr InstancesOf(const value::Value& component) {
  auto native = component.asHandleOf<tamrixcore::ScriptComponent>();
  return native && !native->isReleased() ? native->Instances() : nullptr;
}

std::string TextOf(const value::Value& value) {
  return value.asString() ? *value.asString() : std::string();
}

}  // namespace

value::Value ReferencedInstance(const BlueNode& reference) {
  value::TablePtr instances = InstancesOf(HeldBy(reference, "comp"));
  return instances ? instances->rawget(HeldBy(reference, "ins")) : value::Value();
}

// ---- the shared part ----

const PinInfoMap& ValueTemplateNode::PinInfos(std::int64_t pinType) const {
  // Only data inputs can differ per node; until the node has its own table, they too come from the
  // base lookup.
  if (pinType == blueprint_defined::PIN_DATA_INPUT)
    if (const PinInfoMap* own = ownInputs_.Table()) return *own;
  return BlueNode::PinInfos(pinType);
}

void ValueTemplateNode::_SetupInstanceInfoTable() {
  // The type is made anew for each node because SetComboData writes the names into the type
  // itself; a shared type would show one node's names on the others.
  myUnFixComboType = core::Extend(ChoiceBase(), std::nullopt);
  offered_.clear();
  core::types::SetComboData(myUnFixComboType, {}, {});
  ownInputs_.Retype(cls(), 2, myUnFixComboType);
}

value::ClassPtr ValueTemplateNode::ChoiceBase() const {
  return core::types::ScriptTypes().ClassifyType;
}

void ValueTemplateNode::Offer(std::vector<std::string> names) {
  // Before set-up there is no type to fill, so the names are dropped and offered_ stays as it was.
  if (!myUnFixComboType) return;
  value::Values values;
  for (const std::string& name : names) values.push_back(value::Value(name));
  core::types::SetComboData(myUnFixComboType, values, values);
  // Moved last, since the loop above still reads the names. The chosen literal is not touched, so
  // a choice can outlast its entry in the list.
  offered_ = std::move(names);
}

std::string ValueTemplateNode::ChosenName() const {
  value::TablePtr pin = InputPin(*this, 2);
  const value::Value literal = pin ? pin->rawget("literal") : value::Value();
  // A literal that is not text counts as no choice.
  return literal.isString() ? *literal.asString() : std::string(blueprint_defined::EMPTY_STRING);
}

bool ValueTemplateNode::HasChoice() const {
  return ChosenName() != blueprint_defined::EMPTY_STRING;
}

void ValueTemplateNode::_OnDeserializePost() {
  BlueNode::_OnDeserializePost();
  // Runs in every mode, whereas _OnCreateWithEditor sets up the combo in editor mode only.
  _SetupInstanceInfoTable();
}

void ValueTemplateNode::_OnCreateWithEditor(const value::Values& args) {
  if (!IsEditorMode()) return;
  BlueNode::_OnCreateWithEditor(args);
  _SetupInstanceInfoTable();
}

void ValueTemplateNode::_OnUnLink(const value::TablePtr& pin) {
  if (!IsEditorMode() || !IsDataInput(pin, 1)) return;
  // While another link remains on the pin, the names and the choice are kept.
  if (value::TablePtr links = pin->rawget("links").asTable(); links && links->length() > 0) return;
  // Both the list and the choice came from the reference just removed; a choice left behind would
  // still pass HasChoice.
  Offer({});
  if (value::TablePtr name = InputPin(*this, 2))
    name->rawset("literal", value::Value(blueprint_defined::EMPTY_STRING));
}

// ---- post effects ----

void PostEffectValueTemplate::SetParaEnum(const BlueNodePtr& reference) {
  // Another kind of node leaves the current list alone, but a reference whose component or effect
  // is gone reaches Offer with no names and empties it.
  if (!reference || !reference->IsNodeType(blueprint_defined::COMPONENT_CONTENT_NODE)) return;
  auto effect = HeldBy(*reference, "postEffect").asHandleOf<tamrixcore::PostEffectEntity>();
  std::vector<std::string> names;
  if (Exists(HeldBy(*reference, "comp")) && effect && !effect->isReleased()) {
    const value::TablePtr parameters = effect->Parameters();  // a table made for the caller
    for (const auto& [key, value] : *parameters)
      if (key.isString() && _IsRightType(value)) names.push_back(*key.asString());
  }
  Offer(std::move(names));
}

bool PostEffectValueTemplate::_OnCompile() {
  // Cleared first so that a result from an earlier compile does not survive this one.
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) return FailWith(*this, blueprint_defined::EHINT::PIN_1_EMPTY);
  if (!Exists(HeldBy(*linked, "comp"))) return FailWith(*this, blueprint_defined::EHINT::COMP_LOST);
  if (!Exists(HeldBy(*linked, "postEffect")))
    return FailWith(*this, blueprint_defined::EHINT::POSTEFFECT_NOT_EXIST);
  // The choice is checked last, so an unlinked node without a choice reports PIN_1_EMPTY rather
  // than ERROR_PARA. Whether the chosen name is still among the offered ones is not checked.
  if (!HasChoice()) return FailWith(*this, blueprint_defined::EHINT::ERROR_PARA);
  return true;
}

void PostEffectValueTemplate::_OnLink(const value::TablePtr&, const BlueNodePtr& other,
                                      const value::TablePtr&) {
  if (IsEditorMode()) SetParaEnum(other);
}

void PostEffectValueTemplate::_OnUpdateByEditor() {
  if (!IsEditorMode()) return;
  BlueNode::_OnUpdateByEditor();
  // Collects the names again, so parameters that changed after linking show up in the combo.
  if (BlueNodePtr linked = LinkedNodeOf(*this, 1)) SetParaEnum(linked);
}

value::Values GetPostEffectValue::_OnUpdate(const value::Values& args) {
  auto effect = InputAt(args, 1).asHandleOf<tamrixcore::PostEffectEntity>();
  // With the effect gone the node yields no outputs at all, not an absent value at output 1.
  if (!effect || effect->isReleased()) return {};
  return {effect->Parameters()->rawget(TextOf(InputAt(args, 2)))};
}

value::Values SetPostEffectValue::_OnUpdate(const value::Values& args) {
  auto effect = InputAt(args, 1).asHandleOf<tamrixcore::PostEffectEntity>();
  // A missing or released effect makes the write a silent no-op. A name that is not text is passed
  // on as empty text.
  if (effect && !effect->isReleased()) effect->SetParameter(TextOf(InputAt(args, 2)), InputAt(args, 3));
  return {};
}

// ---- script instances ----

void ScriptValueTemplate::FillFrom(const BlueNodePtr& reference) {
  if (!reference || !reference->IsNodeType(blueprint_defined::COMPONENT_CONTENT_NODE)) return;
  const value::Value instance = ReferencedInstance(*reference);
  // Unlike SetParaEnum, a missing instance keeps the names offered so far.
  if (instance.isAbsent()) return;
  std::vector<std::string> names;
  // The filter also receives the name and the instance, so a derived node can judge a member by
  // more than its current value.
  for (const core::MemberEntry& member : core::mpairs(instance))
    if (member.name.isString() && _IsRightType(member.name, member.value, instance))
      names.push_back(*member.name.asString());
  Offer(std::move(names));
}

void ScriptValueTemplate::_OnDeserializePost() {
  // The base call creates an empty combo, so filling must follow it; the other way round the names
  // would be lost.
  ValueTemplateNode::_OnDeserializePost();
  FillFrom(LinkedNodeOf(*this, 1));
}

void ScriptValueTemplate::_OnLink(const value::TablePtr&, const BlueNodePtr& other, const value::TablePtr&) {
  if (IsEditorMode()) FillFrom(other);
}

bool ScriptValueTemplate::CheckInstance(bool reportMissingComponent) {
  BlueNodePtr linked = LinkedNodeOf(*this, 1);
  if (!linked) return FailWith(*this, blueprint_defined::EHINT::PIN_1_EMPTY);
  const value::Value component = HeldBy(*linked, "comp");
  // Set templates pass true and so report a reference that holds no component as NOT_LINK_TO_COMP;
  // for get templates that case goes on to the COMP_LOST test below.
  if (reportMissingComponent && linked->IsNodeType(blueprint_defined::COMPONENT_CONTENT_NODE) &&
      component.isAbsent())
    return FailWith(*this, blueprint_defined::EHINT::NOT_LINK_TO_COMP);
  if (!Exists(component)) return FailWith(*this, blueprint_defined::EHINT::COMP_LOST);
  // Looked up again at each compile, so an instance removed from its component since linking is
  // noticed.
  if (ReferencedInstance(*linked).isAbsent()) return FailWith(*this, blueprint_defined::EHINT::INS_NOT_EXIST);
  return true;
}

bool GetScriptValue::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  // Here the choice comes before the link, the reverse of the post-effect order: a node with
  // neither reports ERROR_PARA.
  if (!HasChoice()) return FailWith(*this, blueprint_defined::EHINT::ERROR_PARA);
  return CheckInstance(false);
}

bool SetScriptValue::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  if (!HasChoice()) return FailWith(*this, blueprint_defined::EHINT::ERROR_PARA);
  return CheckInstance(true);
}

}  // namespace glimmora::blueprint
