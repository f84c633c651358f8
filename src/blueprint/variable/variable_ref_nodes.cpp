/*
 * Links a node to a variable of another blueprint, or of its own function graph, and keeps that
 * link through creation, loading, compiling and copying. The stored members are the component, the
 * local flag and the variable id; the target graph is only a weak pointer that _Setup derives from
 * them. _Setup therefore has to run before TargetVariable can find anything. The get and set
 * classes supply IsSet and TypePins, while the failure handling and the pin check are shared here.
 */
#include "blueprint/variable/variable_ref_nodes.h"

#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

// A native component is asked for its host node directly. Otherwise a table's "Node" member is
// used, either as a node handle or as a record with a "Name" string. If none of these gives a
// name, the text is "n/a".
std::string NameOfHost(const value::Value& component) {
  if (auto native = component.asHandleOf<tamrixcore::IComponent>())
    if (auto host = native->GetHostNode()) return host->GetName();
  if (const value::Table* table = component.tablePointer()) {
    const value::Value host = table->get("Node");
    if (auto node = host.asHandleOf<tamrixcore::Node>()) return node->GetName();
    if (const value::Table* record = host.tablePointer())
      if (const value::Value name = record->get("Name"); name.isString()) return *name.asString();
  }
  return "n/a";
}

}  // namespace

std::string VariableRefNode::HostText() const {
  return isLocal ? "function" : NameOfHost(refComp);
}

bool VariableRefNode::ComponentLost() const {
  // A local node has no component, so it can never have lost one.
  return !isLocal && refComp.isNil();
}

bool VariableRefNode::Fail(const std::string& reason, bool logged) {
  compileResult = reason;
  if (logged) core::ERROR(ClassName() + " " + reason);
  // The result is false in every case, so a check can record its reason and return in one
  // statement.
  return false;
}

bool VariableRefNode::_Setup() {
  if (isLocal) {
    target_ = GetGraph();
  } else {
    const value::Value instance = BlueUtility::GetIns(refComp);
    if (instance.isAbsent()) return Fail("blueprint is deleted", true);
    // An instance that is not a BluePrint casts to null, and the expired test below catches it
    // together with a missing own graph.
    target_ = std::dynamic_pointer_cast<BluePrint>(instance.asTable());
  }
  if (target_.expired()) return Fail("blueprint/bluefunction is deleted", true);
  return true;
}

BlueVariableInfoPtr VariableRefNode::TargetVariable() const {
  std::shared_ptr<BluePrint> target = target_.lock();
  return target && varName ? target->GetVariableInfo(*varName) : nullptr;
}

bool VariableRefNode::IsVarArrayEd() const {
  BlueVariableInfoPtr variable = TargetVariable();
  return variable && variable->IsArray();
}

// The checks build on each other: the id must be set before it is used in the messages, and _Setup
// must have found the graph before the variable is looked up.
bool VariableRefNode::_OnCompile() {
  compileResult.reset();
  if (!varName) return Fail("serialization fail", false);
  if (ComponentLost()) return Fail("component is lost", false);
  if (!_Setup()) return false;
  BlueVariableInfoPtr variable = TargetVariable();
  if (!variable) return Fail("variable " + *varName + " is lost", true);
  // The count test guards the at call, which would throw for a missing pin. The types must be
  // equal here: if the variable went from integer to string since the pins were typed, the compile
  // fails until SyncEd has retyped them.
  bool consistent = PinInfos(blueprint_defined::PIN_DATA_OUTPUT).count(1) &&
                    PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti == variable->GetRtti();
  if (IsSet())
    consistent = consistent && PinInfos(blueprint_defined::PIN_DATA_INPUT).count(1) &&
                 PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->rtti == variable->GetRtti();
  if (!consistent)
    return Fail((IsSet() ? "set variable " : "get variable ") + *varName +
                    " bluenode inconsistent with variable, open and check it",
                true);
  return true;
}

void VariableRefNode::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  value::Value component, id;  // (component, id, local)
  value::Truthy localFlag;
  value::Unpack(args, component, id, localFlag);
  const bool local = localFlag.on;
  // The arguments (absent, "hp", true) are accepted as a local variable, while (absent, "hp",
  // false) throws. Both checks come before the members are set, so a throw leaves those unchanged.
  if (!local && component.isAbsent())
    throw value::Error("assertion failed! [" + ClassName() + "] refComp is nil ");
  if (!id.asString()) throw value::Error("assertion failed! [" + ClassName() + "] varIdx is nil ");
  refComp = component;
  varName = *id.asString();
  isLocal = local;
  // On failure the node still exists, with its pins untyped and the reason in compileResult.
  if (!_Setup()) return;
  if (BlueVariableInfoPtr variable = TargetVariable()) TypePins(*variable);
}

void VariableRefNode::_OnDeserializePost() {
  if (!isLocal && refComp.isAbsent()) {
    core::ERROR(ClassName() + ":_OnDeserializePost refComp is nil");
    return;
  }
  // Only the target is found again; the pins keep their stored state until SyncEd runs. A failure
  // stays in compileResult.
  _Setup();
}

bool VariableRefNode::IsAllowDuplicate() {
  return !target_.expired() && TargetVariable() != nullptr;
}

BlueNodePtr VariableRefNode::_OnDuplicate() {
  // This also proves that varName is set, because TargetVariable is null without it, so it can be
  // dereferenced below.
  if (!IsAllowDuplicate()) return nullptr;
  const std::string_view path = IsSet() ? kSetVariableRefPath : kGetVariableRefPath;
  BlueNodeClassPtr cls = OwnRuntime().Get<BlueNodeClasses>().Find(path);
  if (!cls) return nullptr;
  BlueNodePtr copy = cls->New(GetGraph());
  copy->luaPath = value::Value(path);
  // The values stand in the order in which _OnCreateWithEditor unpacks them: component, id, local
  // flag.
  copy->EditorCreate({refComp, value::Value(*varName), value::Bool(isLocal)});
  return copy;
}

void VariableRefNode::Retype(std::int64_t pinType, const value::Value& rtti, std::string name,
                             std::string tips) {
  std::shared_ptr<BluePinInfo> info = OwnInfo(pinType, 1);
  // Only the node's own pin info is changed; without one the call does nothing.
  if (!info) return;
  PinInfoPtr pin = info->Alias();
  // An absent type means keep the present one, which SetVariableRef::SyncEd uses to rename a pin
  // without retyping it.
  if (!rtti.isAbsent()) pin->rtti = rtti;
  pin->name = std::move(name);
  pin->tips = std::move(tips);
}

bool VariableRefNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "refComp")
    out = refComp;
  else if (name == "isLocal")
    out = value::Bool(isLocal);
  else if (name == "varName")
    out = varName ? value::Value(*varName) : value::Value();
  else
    return BlueDynamicNode::GetBound(name, out);
  return true;
}

bool VariableRefNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == "refComp")
    refComp = value;
  else if (name == "isLocal")
    isLocal = value.truthy();
  else if (name == "varName")
    varName = value.asString() ? std::optional(*value.asString()) : std::nullopt;
  else
    return BlueDynamicNode::SetBound(name, value);
  return true;
}

}  // namespace glimmora::blueprint
