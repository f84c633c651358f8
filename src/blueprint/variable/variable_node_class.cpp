// The specialised classes of the get and set variable templates.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "core/value/error.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

std::string IdOf(const core::TablePtr& specData) {
  const core::Value id = specData ? specData->rawget(defined::RefVarName) : core::Value();
  return id.isAbsent() ? std::string() : core::ToText(id);
}

// The base of the specialised node classes: "BlueNode" with the stored template path and spec data.
core::ClassPtr SpecialisedNodeBase() {
  static const char key = 0;
  return runtime::Current().Local<core::ClassPtr>(&key, [] {
    core::ClassPtr base = core::Extend(BlueNodeClass::BaseRecord(), std::nullopt);
    DeclareStoredMembers(base, {defined::BaseClass, defined::SpecData});
    return base;
  });
}

}  // namespace

core::Value VariableInputDefault(const BlueVariableInfo& variable) {
  if (variable.IsArray()) return core::Value(core::Table::Make());
  return BlueUtility::GenerateLiteral(variable.GetRtti(), variable.GetDefault());
}

VariableNodeClass::VariableNodeClass(core::ClassPtr record, bool isSet,
                                     const std::shared_ptr<BluePrint>& graph, core::TablePtr specData)
    : BlueNodeClass(std::move(record)),
      isSet_(isSet),
      graph_(graph),
      specData_(std::move(specData)),
      id_(IdOf(specData_)),
      slotKey_(id_) {
  nodeType = defined::VARIABLE_NODE;
  nodeName = (isSet_ ? "Set " : "Get ") + id_;
}

BlueVariableInfoPtr VariableNodeClass::Variable() const {
  std::shared_ptr<BluePrint> graph = graph_.lock();
  return graph ? graph->GetVariableInfo(id_) : nullptr;
}

void VariableNodeClass::_GenerateDataPin(const BlueVariableInfo& variable) {
  if (IsEditorMode())
    core::LOG("[_GenerateDataPin] " + id_ + ":" + core::ToText(variable.GetBaseRttiName()) + "," +
              (variable.IsArray() ? "true" : "false"));
  const std::string& shown = variable.GetDisplayName();
  nodeName = (isSet_ ? "Set " : "Get ") + shown;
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
  if (!Pins(isSet_ ? defined::PIN_DATA_INPUT : defined::PIN_DATA_OUTPUT).empty()) return;
  if (BlueVariableInfoPtr variable = Variable()) _GenerateDataPin(*variable);
}

void VariableNodeClass::onPropertyChange(BlueVariableInfo& variable, std::int64_t property,
                                         const core::Value& /*oldValue*/, const core::Value& newValue) {
  if (property == defined::VarProp::Name) {
    nodeName = (isSet_ ? "Set " : "Get ") + core::ToText(newValue);
    core::WARNING("[onPropertyChange] displayName " + core::ToText(newValue));
  } else if (property != defined::VarProp::BaseType && property != defined::VarProp::IsArray) {
    throw core::Error("assertion failed! [onPropertyChange] missing property change ");
  }
  _GenerateDataPin(variable);
  if (!isSet_ || property == defined::VarProp::Name) return;
  for (const BlueNodePtr& node : Nodes()) {
    core::WARNING("[onPropertyChange] node " + std::to_string(node->uid) + " change literal");
    core::TablePtr pin = node->inputs ? node->inputs->rawget(1).asTable() : nullptr;
    if (!pin) continue;
    pin->rawset("literal", variable.IsArray() ? core::Value(core::Table::Make())
                                              : BlueUtility::GetDefaultByRtti(variable.GetRtti()));
  }
}

std::vector<BlueNodePtr> VariableNodeClass::Nodes() const {
  std::vector<BlueNodePtr> alive;
  for (const std::weak_ptr<BlueNode>& weak : nodes_)
    if (BlueNodePtr node = weak.lock()) alive.push_back(std::move(node));
  return alive;
}

void VariableNodeClass::_OnNodeMade(const BlueNodePtr& node) const {
  if (!isSet_) return;
  std::erase_if(nodes_, [](const std::weak_ptr<BlueNode>& weak) { return weak.expired(); });
  nodes_.push_back(node);
}

VariableNodeClassPtr ExtendVariableTemplate(std::string_view templatePath,
                                            const std::shared_ptr<BluePrint>& graph,
                                            const core::TablePtr& specData) {
  const bool isSet = templatePath == kSetVariableTemplate;
  if (!isSet && templatePath != kGetVariableTemplate) {
    core::ERROR("[extend] not a variable template " + std::string(templatePath));
    return nullptr;
  }
  if (!specData || specData->rawget(defined::RefVarName).isAbsent())
    throw core::Error(isSet ? "assertion failed! [SetVariableTemplate] RefVarName nil "
                            : "assertion failed! [GetVariableTemplate] refVarName nil ");
  core::ClassPtr record = isSet ? core::DefineClass<SetVariableNode>(SpecialisedNodeBase(), std::nullopt)
                                : core::DefineClass<GetVariableNode>(SpecialisedNodeBase(), std::nullopt);
  // A node's luaPath holds this record: bundles store it as a "BlueNode" record naming its template
  // and spec data, from which the reader finds the class again.
  record->rawset(defined::BaseClass, core::Value(templatePath));
  record->rawset(defined::SpecData, core::Value(specData));
  auto cls = std::make_shared<VariableNodeClass>(record, isSet, graph, specData);
  if (BlueVariableInfoPtr variable = cls->Variable())
    cls->_GenerateDataPin(*variable);
  else if (IsEditorMode())
    core::WARNING("[extend] no rtti info(during deserialization, it's ok)");
  if (isSet) {
    cls->RegisterExecInput(1, "exec", "执行");
    cls->RegisterExecOutput(1, "exec", "执行");
  }
  return cls;
}

}  // namespace glimmora::blueprint
