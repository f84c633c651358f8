// The specialised classes of the get and set variable templates.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Gives an empty id when the spec data or its id is absent. An id that is not a string is turned
// into its text form, and that text is what the graph is later searched with.
std::string IdOf(const value::TablePtr& specData) {
  const value::Value id = specData ? specData->rawget(blueprint_defined::RefVarName) : value::Value();
  return id.isAbsent() ? std::string() : value::ToText(id);
}

}  // namespace

// An array gets a new table on each call, so pins filled from here do not share one list.
value::Value VariableInputDefault(const BlueVariableInfo& variable) {
  if (variable.IsArray()) return value::Value(value::Table::Make());
  return BlueUtility::GenerateLiteral(variable.GetRtti(), variable.GetDefault());
}

// The initialisers build on each other: specData_ takes over the parameter, id_ is read from
// specData_ and slotKey_ from id_. They run in the order the members are declared in the class, so
// moving those declarations would read members not yet set.
VariableNodeClass::VariableNodeClass(value::ClassPtr record, bool isSet,
                                     const std::shared_ptr<BluePrint>& graph, value::TablePtr specData)
    : BlueNodeClass(std::move(record)),
      isSet_(isSet),
      graph_(graph),
      specData_(std::move(specData)),
      id_(IdOf(specData_)),
      slotKey_(id_) {
  nodeType = blueprint_defined::VARIABLE_NODE;
  nodeName = (isSet_ ? "Set " : "Get ") + id_;
}

// The graph is held weakly and searched again on each call, so the result is null once the graph
// is gone or while it has no such variable.
BlueVariableInfoPtr VariableNodeClass::Variable() const {
  std::shared_ptr<BluePrint> graph = graph_.lock();
  return graph ? graph->GetVariableInfo(id_) : nullptr;
}

void VariableNodeClass::_GenerateDataPin(const BlueVariableInfo& variable) {
  if (IsEditorMode())
    core::LOG("[_GenerateDataPin] " + id_ + ":" + value::ToText(variable.GetBaseRttiName()) + "," +
              (variable.IsArray() ? "true" : "false"));
  const std::string& shown = variable.GetDisplayName();
  // Only the shown name follows the display name. The slot key stays the id, so renaming a
  // variable does not detach its nodes from the stored value.
  nodeName = (isSet_ ? "Set " : "Get ") + shown;
  // Pin 1 is removed before it is registered again, because this method also runs on a class that
  // already has its pins, after a change of name or type.
  UnRegisterOutput(1);
  if (!isSet_) {
    RegisterOutput(1, variable.GetRtti(), shown, "Get " + shown);
    return;
  }
  UnRegisterInput(1);
  RegisterInput(1, variable.GetRtti(), shown, "Set " + shown, VariableInputDefault(variable));
  RegisterOutput(1, variable.GetRtti(), "result", "result");
}

void VariableNodeClass::_OnClassDeserializePost() {
  // The side tested is the one that carries the variable: data inputs for a set class, data
  // outputs for a get class. A class that ExtendVariableTemplate could already type is left as it
  // is.
  if (!Pins(isSet_ ? blueprint_defined::PIN_DATA_INPUT : blueprint_defined::PIN_DATA_OUTPUT).empty()) return;
  if (BlueVariableInfoPtr variable = Variable()) _GenerateDataPin(*variable);
}

void VariableNodeClass::onPropertyChange(BlueVariableInfo& variable, std::int64_t property,
                                         const value::Value& /*oldValue*/, const value::Value& newValue) {
  if (property == blueprint_defined::VarProp::Name) {
    nodeName = (isSet_ ? "Set " : "Get ") + value::ToText(newValue);
    core::WARNING("[onPropertyChange] displayName " + value::ToText(newValue));
  } else if (property != blueprint_defined::VarProp::BaseType &&
             property != blueprint_defined::VarProp::IsArray) {
    // Thrown before the pins are touched, so an unexpected property leaves them as they were.
    throw value::Error("assertion failed! [onPropertyChange] missing property change ");
  }
  _GenerateDataPin(variable);
  // A rename keeps the literals already entered on the nodes. Only a change of type or of the
  // array flag makes them unfit, and a get node has no data input to hold one.
  if (!isSet_ || property == blueprint_defined::VarProp::Name) return;
  for (const BlueNodePtr& node : Nodes()) {
    core::WARNING("[onPropertyChange] node " + std::to_string(node->uid) + " change literal");
    value::TablePtr pin = node->inputs ? node->inputs->rawget(1).asTable() : nullptr;
    if (!pin) continue;
    // Nodes already placed get the default of the new type, not the variable's own default that a
    // newly registered pin takes from VariableInputDefault. The table is made inside the loop, so
    // each node has its own list.
    pin->rawset("literal", variable.IsArray() ? value::Value(value::Table::Make())
                                              : BlueUtility::GetDefaultByRtti(variable.GetRtti()));
  }
}

// The returned strong pointers keep the nodes alive while a caller walks the list, even if the
// graph drops one meanwhile.
std::vector<BlueNodePtr> VariableNodeClass::Nodes() const {
  std::vector<BlueNodePtr> alive;
  for (const std::weak_ptr<BlueNode>& weak : nodes_)
    if (BlueNodePtr node = weak.lock()) alive.push_back(std::move(node));
  return alive;
}

// Only set nodes are tracked, since only they hold a literal to reset. Expired entries are removed
// before the new one is added, which stops the list growing with deleted nodes.
void VariableNodeClass::_OnNodeMade(const BlueNodePtr& node) const {
  if (!isSet_) return;
  std::erase_if(nodes_, [](const std::weak_ptr<BlueNode>& weak) { return weak.expired(); });
  nodes_.push_back(node);
}

VariableNodeClassPtr ExtendVariableTemplate(std::string_view templatePath,
                                            const std::shared_ptr<BluePrint>& graph,
                                            const value::TablePtr& specData) {
  const bool isSet = templatePath == kSetVariableTemplate;
  if (!isSet && templatePath != kGetVariableTemplate) {
    core::ERROR("[extend] not a variable template " + std::string(templatePath));
    return nullptr;
  }
  if (!specData || specData->rawget(blueprint_defined::RefVarName).isAbsent())
    throw value::Error(isSet ? "assertion failed! [SetVariableTemplate] RefVarName nil "
                             : "assertion failed! [GetVariableTemplate] refVarName nil ");
  const value::ClassPtr& base = BlueNodeClass::BaseRecord();
  value::ClassPtr record = isSet ? core::DefineClass<SetVariableNode>(base, std::nullopt)
                                 : core::DefineClass<GetVariableNode>(base, std::nullopt);
  // The class's nodes store the spec data and the template path beside their luaPath, which holds
  // this record; the record itself, a class of "BlueNode" with no members of its own to store, is
  // stored empty. The reader finds the class again from the node's two members.
  DeclareStoredMembers(record, {blueprint_defined::SpecData, blueprint_defined::BaseClass});
  record->rawset(blueprint_defined::BaseClass, value::Value(templatePath));
  record->rawset(blueprint_defined::SpecData, value::Value(specData));
  auto cls = std::make_shared<VariableNodeClass>(record, isSet, graph, specData);
  // A variable that is not found is no failure here: the class is returned without data pins, and
  // _OnClassDeserializePost adds them once the variable can be found.
  if (BlueVariableInfoPtr variable = cls->Variable())
    cls->_GenerateDataPin(*variable);
  else if (IsEditorMode())
    core::WARNING("[extend] no rtti info(during deserialization, it's ok)");
  // The exec pins do not depend on the variable, so they are registered once here and not in
  // _GenerateDataPin.
  if (isSet) {
    cls->RegisterExecInput(1, "exec", "执行");
    cls->RegisterExecOutput(1, "exec", "执行");
  }
  return cls;
}

}  // namespace glimmora::blueprint
