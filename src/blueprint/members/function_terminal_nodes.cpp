/*
 * Works out which pins a function graph's two end nodes carry and passes call values through them.
 * The shared base asks FollowsInputs which parameter list and which pin side belong to the node,
 * so one set of rebuild and delete code serves both ends, while adding a pin and reacting to a
 * changed parameter differ per end. Creation in the editor and reading from storage both finish by
 * joining the function's listeners. From then on its notices reach the handlers here, which update
 * pin tables and pin infos together where both hold the changed data.
 */
#include "blueprint/members/function_terminal_nodes.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// Value i lands at key i + 1, and an absent value leaves its key unset instead of moving the later
// ones down. For (a, absent, c) the list has keys 1 and 3, so c is still read as the third value.
value::TablePtr ListOf(const value::Values& values) {
  value::TablePtr list = value::Table::Make();
  for (size_t i = 0; i < values.size(); ++i)
    if (!values[i].isAbsent()) list->rawset(static_cast<std::int64_t>(i + 1), values[i]);
  return list;
}

BlueRtti& Registry(const BlueNode& node) {
  return node.OwnRuntime().Get<BlueRtti>();
}

}  // namespace

// Null when the node stands in a graph that is not a BlueFunction; the callers here test for that.
std::shared_ptr<BlueFunction> FunctionTerminalNode::Function() const {
  return std::dynamic_pointer_cast<BlueFunction>(GetGraph());
}

// The sides are reversed on purpose: a function's input is a value the entry node hands out, so it
// is a data output there, and a function's output is a data input of the exit node.
std::int64_t FunctionTerminalNode::OwnPinType() const {
  return FollowsInputs() ? blueprint_defined::PIN_DATA_OUTPUT : blueprint_defined::PIN_DATA_INPUT;
}

// Uses shared_from_this, so the node must already be owned by a shared_ptr; it cannot be called
// from a constructor.
void FunctionTerminalNode::Listen() {
  if (std::shared_ptr<BlueFunction> function = Function())
    function->AddRefactor(std::static_pointer_cast<FunctionTerminalNode>(shared_from_this()));
}

void FunctionTerminalNode::_OnCreateWithEditor(const value::Values&) {
  Listen();
}

// Pin infos are derived from the function's current parameter lists. The old ones are cleared
// beforehand so that none outlives its parameter, and listening starts once the rebuild is done.
void FunctionTerminalNode::_OnDeserializePost() {
  ClearOwnInfos();
  if (std::shared_ptr<BlueFunction> function = Function()) {
    const value::TablePtr& list = FollowsInputs() ? function->inputInfoList : function->outputInfoList;
    for (std::int64_t k = 1; k <= list->length(); ++k) {
      // A position without parameter info is skipped but still counted, so the infos after it keep
      // the index of their parameter.
      BlueFunctionPinInfoPtr info = ParamAt(*list, k);
      if (!info) continue;
      if (FollowsInputs())
        DynamicRegisterOutput(k, info->GetRtti(), info->GetName(), info->GetTips());
      else
        DynamicRegisterInput(k, info->GetRtti(), info->GetName(), info->GetTips(),
                             Registry(*this).GetDefault(info->GetRtti()));
    }
  }
  Listen();
}

void FunctionTerminalNode::_OnEditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) {
  // A notice about the other parameter list concerns the opposite end node and is dropped.
  if (input != FollowsInputs() || !info) return;
  AddPin(*info);
}

void FunctionTerminalNode::_OnEditorPinDelete(bool input, std::int64_t position) {
  if (input != FollowsInputs()) return;
  value::TablePtr pins = OwnPins();
  value::TablePtr pin = pins ? pins->rawget(position).asTable() : nullptr;
  if (!pin) return;
  // The pin's uid goes to the function while the pin still stands at this position; after the
  // removal below the lookup could no longer find it.
  if (std::shared_ptr<BlueFunction> function = Function())
    function->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0));
  FollowsInputs() ? RemoveOutput(position) : RemoveInput(position);
}

value::Values FunctionInputNode::_OnUpdate(const value::Values& args) {
  return {value::Value(ListOf(args))};
}

// The new pin's table is passed on to AddBlueNodePinToAll, so the pin has to be made before the
// function is told.
void FunctionInputNode::AddPin(const BlueFunctionPinInfo& info) {
  value::TablePtr pin = AddOutput(ParamPin::Of(info));
  if (std::shared_ptr<BlueFunction> function = Function()) function->AddBlueNodePinToAll(pin);
}

// Only name and type matter here. A changed default value falls through, since the entry node's
// outputs are registered without a default; for the same reason a type change empties the stored
// one.
void FunctionInputNode::_OnInfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                                      bool input) {
  if (!input) return;
  auto found = PinInfos(blueprint_defined::PIN_DATA_OUTPUT).find(position);
  if (found == PinInfos(blueprint_defined::PIN_DATA_OUTPUT).end()) return;
  PinInfo& info = *found->second;
  if (property == blueprint_defined::FuncInfoProp::Name) {
    info.name = value.asString() ? *value.asString() : std::string();
  } else if (property == blueprint_defined::FuncInfoProp::BaseType) {
    info.rtti = value;
    info.defaultValue = {};
  }
}

value::Values FunctionOutputNode::_OnUpdate(const value::Values& args) {
  return {value::Value(ListOf(args))};
}

void FunctionOutputNode::AddPin(const BlueFunctionPinInfo& info) {
  value::TablePtr pin = AddInput(ParamPin::Of(info));
  if (std::shared_ptr<BlueFunction> function = Function()) function->AddBlueNodePinToAll(pin);
}

// Rebuilds the list from scratch, so a second call does not append to the first. A missing pin
// still contributes an empty value: literals 5, none, 7 give three results, with 7 staying third.
void FunctionOutputNode::TakeLiteralsAsResults() {
  outputResults.clear();
  for (std::int64_t k = 1; inputs && k <= inputs->length(); ++k) {
    value::TablePtr pin = inputs->rawget(k).asTable();
    outputResults.push_back(pin ? pin->rawget("literal") : value::Value());
  }
}

// Unlike the entry node, an input pin carries a literal in its pin table besides the default in
// its info, so type and value changes write both. The info is required; without a pin table only
// the info changes.
void FunctionOutputNode::_OnInfoChange(std::int64_t position, std::int64_t property,
                                       const value::Value& value, bool input) {
  if (input) return;
  auto found = PinInfos(blueprint_defined::PIN_DATA_INPUT).find(position);
  if (found == PinInfos(blueprint_defined::PIN_DATA_INPUT).end()) return;
  PinInfo& info = *found->second;
  value::TablePtr pin = inputs ? inputs->rawget(position).asTable() : nullptr;
  if (property == blueprint_defined::FuncInfoProp::Name) {
    info.name = value.asString() ? *value.asString() : std::string();
  } else if (property == blueprint_defined::FuncInfoProp::BaseType) {
    // Type and default are stored before the literal is generated, because GenerateLiteral reads
    // both from the info.
    info.rtti = value;
    info.defaultValue = Registry(*this).GetDefault(value);
    if (pin) pin->rawset("literal", BlueUtility::GenerateLiteral(info.rtti, info.defaultValue));
  } else if (property == blueprint_defined::FuncInfoProp::Value) {
    info.defaultValue = value;
    if (pin) pin->rawset("literal", value);
  }
}

// Only the exec pin belongs to the class. Data pins differ from function to function, so each node
// registers its own in _OnDeserializePost or gains them through AddPin.
void RegisterFunctionTerminalNodes(BlueNodeClasses& classes) {
  BlueNodeClassPtr input = BlueNodeClass::Define<FunctionInputNode>();
  input->nodeName = "Input";
  input->nodeType = blueprint_defined::FUNCTION_INTERFACE_NODE;
  input->RegisterExecOutput(1, "exec", "Execute");
  classes.Register(kFuncInputNodePath, input);
  BlueNodeClassPtr output = BlueNodeClass::Define<FunctionOutputNode>();
  output->nodeName = "Output";
  output->nodeType = blueprint_defined::FUNCTION_INTERFACE_NODE;
  output->RegisterExecInput(1, "exec", "Execute");
  classes.Register(kFuncOutputNodePath, output);
}

}  // namespace glimmora::blueprint
