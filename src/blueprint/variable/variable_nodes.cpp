/*
 * Reads and writes a variable's slot on the owning graph, and checks a node's links against the
 * variable's type. Nodes hold no variable data of their own: the id, spec data and variable come
 * from the shared VariableNodeClass, and the value sits in the graph under the slot key. Compiling
 * and editor updates both go through CheckPinTypes, which confirms that the variable exists before
 * the two side checks use it. The reason for a failure is left in compileResult.
 */
#include "blueprint/variable/variable_nodes.h"

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"

namespace glimmora::blueprint {
namespace {

// Each link of the node's pin: the node and the pin info at its other end.
template <class Visit>
bool EveryLink(const BlueNode& node, const value::TablePtr& list, Visit visit) {
  std::shared_ptr<BluePrint> graph = node.GetGraph();
  value::TablePtr pin = list ? list->rawget(1).asTable() : nullptr;
  value::TablePtr links = pin ? pin->rawget("links").asTable() : nullptr;
  // A link whose far node, pin or pin info cannot be found is skipped and counts as passing, as
  // does a node without a graph. The walk ends at the first link the visitor refuses, so only that
  // one is reported.
  for (std::int64_t i = 1; graph && links && i <= links->length(); ++i) {
    value::TablePtr end = links->rawget(i).asTable();
    BlueNodePtr other = end ? graph->NodeOf(IntField(*end, "nodeUid")) : nullptr;
    value::TablePtr otherPin = other ? graph->GetPinById(IntField(*end, "pinUid")) : nullptr;
    const PinInfo* info = otherPin ? other->FindPinInfo(*otherPin) : nullptr;
    if (info && !visit(*other, *info)) return false;
  }
  return true;
}

std::string Mismatch(const char* side, const BlueNode& other, const PinInfo& info) {
  return std::string(side) + " pin 1 not match with " + other.GetName() + " of pin" +
         std::to_string(info.argId);
}

}  // namespace

value::Value VariableTemplateNode::Slot() const {
  std::shared_ptr<BluePrint> graph = GetGraph();
  return graph ? graph->rawget(VariableClass().SlotKey()) : value::Value();
}

value::Value VariableTemplateNode::GetOutputByIndex(std::int64_t /*index*/) const {
  return Slot();
}

bool VariableTemplateNode::IsVarArrayEd() const {
  BlueVariableInfoPtr variable = VariableClass().Variable();
  return variable && variable->IsArray();
}

bool VariableTemplateNode::CheckInputSide() {
  if (!VariableClass().IsSet()) return true;
  // Used without a null test: CheckPinTypes has already made sure that the variable exists.
  // CheckOutputSide relies on the same.
  const value::Value rtti = VariableClass().Variable()->GetRtti();
  return EveryLink(*this, inputs, [&](const BlueNode& other, const PinInfo& info) {
    // The giving type comes first and the receiving type second. Here the far pin feeds the
    // variable; in CheckOutputSide the variable feeds the far pin, so the order is reversed.
    if (PinIsTypeOrDriverType(info.rtti, rtti)) return true;
    compileResult = Mismatch("input", other, info);
    return false;
  });
}

bool VariableTemplateNode::CheckOutputSide() {
  BlueVariableInfoPtr variable = VariableClass().Variable();
  return EveryLink(*this, outputs, [&](const BlueNode& other, const PinInfo& info) {
    if (PinIsTypeOrDriverType(variable->GetRtti(), info.rtti)) return true;
    // An array variable may also feed a pin of its element type if the far node accepts arrays
    // there. A list of numbers thus passes to a number pin on such a node and fails on others.
    if (variable->IsArray() && other.IsInputArrayCompatible(info) &&
        PinIsTypeOrDriverType(variable->GetBaseRtti(), info.rtti))
      return true;
    compileResult = Mismatch("output", other, info);
    return false;
  });
}

bool VariableTemplateNode::CheckPinTypes() {
  // Cleared first so that a reason from an earlier check does not outlive its cause.
  compileResult.reset();
  if (!VariableClass().Variable()) {
    compileResult = "variable " + GetVariableName() + " is lost";
    return false;
  }
  return CheckInputSide() && CheckOutputSide();
}

bool VariableTemplateNode::_OnCompile() {
  // Going through CheckPinTypes records the "is lost" reason even when strict mode is off.
  if (!VariableClass().Variable()) return CheckPinTypes();  // a node without its variable never runs
  return !blueprint_defined::STRICT_MODE || CheckPinTypes();
}

void VariableTemplateNode::_OnDeserialize() {
  luaPath = value::Value(cls().record());
}

// The copy is made from the same class, so it refers to the same variable id and the same slot as
// this node.
BlueNodePtr VariableTemplateNode::_OnDuplicate() {
  BlueNodePtr copy = cls().New(GetGraph());
  copy->luaPath = value::Value(cls().record());
  copy->EditorCreate();
  return copy;
}

bool VariableTemplateNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "SpecData")
    out = value::Value(VariableClass().GetSpecData());
  else if (name == "BaseClass")
    out = value::Value(VariableClass().GetTemplateClass());
  else
    return BlueNode::GetBound(name, out);
  return true;
}

bool VariableTemplateNode::SetBound(std::string_view name, const value::Value& value) {
  // The stored spec data and template path are the class's: a load reads them and drops them here.
  return name == "SpecData" || name == "BaseClass" || BlueNode::SetBound(name, value);
}

BlueNode::Branch GetVariableNode::Update(std::optional<std::int64_t> /*execIdx*/) {
  outputResults.assign(1, Slot());
  return std::nullopt;
}

value::Values SetVariableNode::_OnUpdate(const value::Values& args) {
  std::shared_ptr<BluePrint> graph = GetGraph();
  if (!graph) return {};
  graph->rawset(VariableClass().SlotKey(), InputAt(args, 1));
  // The slot is read back after the write, so the result is what the graph now holds.
  return {Slot()};
}

}  // namespace glimmora::blueprint
