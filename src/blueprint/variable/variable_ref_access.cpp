// GetVariableRef and SetVariableRef: their typed pins, editor sync, run-time access and classes.
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/variable_nodes.h"
#include "blueprint/variable/variable_ref_nodes.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

// A lost target or an unset id reads as an absent value instead of failing.
value::Value SlotOf(const std::shared_ptr<BluePrint>& target, const std::optional<std::string>& id) {
  return target && id ? target->rawget(*id) : value::Value();
}

}  // namespace

value::Value GetVariableRef::GetOutputByIndex(std::int64_t /*index*/) const {
  return SlotOf(target_.lock(), varName);
}

void GetVariableRef::TypePins(const BlueVariableInfo& variable) {
  const std::string& shown = variable.GetDisplayName();
  // For a variable shown as Speed on a node named Car, the pin reads "Speed", then " in Car" on a
  // second line, with the tip "Reference of Speed in Car".
  Retype(blueprint_defined::PIN_DATA_OUTPUT, variable.GetRtti(), shown + "\n in " + HostText(),
         "Reference of " + shown + " in " + HostText());
}

void GetVariableRef::SyncEd() {
  // Tested before _Setup so that the reason names the lost component and not a deleted blueprint.
  if (ComponentLost()) {
    Fail("component is lost", true);
    return;
  }
  if (!_Setup()) return;
  if (BlueVariableInfoPtr variable = TargetVariable())
    TypePins(*variable);
  else
    Fail("varInfo " + varName.value_or("") + " is lost", true);
}

value::Values SetVariableRef::_OnUpdate(const value::Values& args) {
  std::shared_ptr<BluePrint> target = target_.lock();
  // Without a target or an id nothing is written and no result is returned.
  if (!target || !varName) return {};
  target->rawset(*varName, InputAt(args, 1));
  return {SlotOf(target, varName)};
}

value::Value SetVariableRef::GetOutputByIndex(std::int64_t /*index*/) const {
  return SlotOf(target_.lock(), varName);
}

void SetVariableRef::TypeInput(const BlueVariableInfo& variable) {
  std::shared_ptr<BluePinInfo> info = OwnInfo(blueprint_defined::PIN_DATA_INPUT, 1);
  if (!info) return;
  // The default must be stored before the literal is made, since the literal is generated from the
  // pin info's default.
  info->Alias()->defaultValue = VariableInputDefault(variable);
  if (value::TablePtr pin = inputs->rawget(1).asTable())
    pin->rawset("literal", BlueUtility::GenerateLiteral(variable.GetRtti(), info->GetDefault()));
}

// Types the pins without comparing old and new types, and so also replaces the literal through
// TypeInput. SyncEd is the path that keeps a literal.
void SetVariableRef::TypePins(const BlueVariableInfo& variable) {
  const std::string& shown = variable.GetDisplayName();
  const std::string tips = "Reference of " + shown + " in " + HostText();
  Retype(blueprint_defined::PIN_DATA_OUTPUT, variable.GetRtti(), "result", tips);
  Retype(blueprint_defined::PIN_DATA_INPUT, variable.GetRtti(), shown + " in " + HostText(), tips);
  TypeInput(variable);
}

// Failures found here are recorded without being logged, unlike in GetVariableRef::SyncEd; those
// from _Setup are logged for both.
void SetVariableRef::SyncEd() {
  if (ComponentLost()) {
    Fail("component is lost", false);
    return;
  }
  if (!_Setup()) return;
  BlueVariableInfoPtr variable = TargetVariable();
  if (!variable) {
    Fail("varInfo " + varName.value_or("") + " is lost", false);
    return;
  }
  const std::string& shown = variable->GetDisplayName();
  const std::string tips = "Reference of " + shown + " in " + HostText();
  // A missing input info counts as a changed type, and the first test keeps the second from using
  // a null pointer.
  const bool retyped = !OwnInfo(blueprint_defined::PIN_DATA_INPUT, 1) ||
                       OwnInfo(blueprint_defined::PIN_DATA_INPUT, 1)->GetRtti() != variable->GetRtti();
  // An absent type tells Retype to change only the name and tips. If a variable is renamed but
  // keeps its type, a literal of 5 on the node stays 5; if the type changes, TypeInput replaces it
  // with the variable's default.
  Retype(blueprint_defined::PIN_DATA_OUTPUT, retyped ? variable->GetRtti() : value::Value(), "result", tips);
  Retype(blueprint_defined::PIN_DATA_INPUT, retyped ? variable->GetRtti() : value::Value(),
         shown + " in " + HostText(), tips);
  if (retyped) TypeInput(*variable);
}

namespace {

// Both reference classes are defined over the dynamic node's base record and share one node name
// and type, so they differ only in their C++ class and pins.
template <class T>
BlueNodeClassPtr RefClass() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>(std::nullopt, BlueDynamicNode::BaseRecord());
  cls->nodeName = "ref_variable";
  cls->nodeType = blueprint_defined::VARIABLE_NODE;
  return cls;
}

}  // namespace

// The pins start with the any type and "n/a" names, because the target is known only per node.
// TypePins and SyncEd fill them in through Retype, which works on index 1, so the data pins must
// keep that index. The get class has no exec pins: it is read through GetOutputByIndex.
void RegisterVariableRefNodes(BlueNodeClasses& classes) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const value::Value any(c.AnyType);
  BlueNodeClassPtr get = RefClass<GetVariableRef>();
  get->RegisterOutput(1, any, "n/a in n/a", "Reference of n/a in n/a");
  classes.Register(kGetVariableRefPath, get);
  BlueNodeClassPtr set = RefClass<SetVariableRef>();
  set->RegisterInput(1, any, "n/a in n/a", "Reference of n/a", value::Value(core::Construct(c.AnyType)),
                     false);
  set->RegisterOutput(1, any, "result", "result");
  set->RegisterExecInput(1, "exec", "执行");
  set->RegisterExecOutput(1, "exec", "执行");
  classes.Register(kSetVariableRefPath, set);
}

}  // namespace glimmora::blueprint
