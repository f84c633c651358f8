// BluePrint: the checking input resolver of the editor's strict compile.
#include <cstdio>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Resolves the data inputs of a node for the strict editor compile and records what is wrong with
// them. _DoInputDependency walks the input pins, hands a pin that uses a literal to ResolveLiteral
// and any other pin to ResolveLink, and ResolveLink recurses into the producing node. Both store
// the source they find with SetDependencyInputsNode, and failures end up in compileFlag and mostly
// in the node's compile result too. resolving_ holds the nodes on the current data path, so a node
// has to be on it while its pins are walked.
std::string Id(std::int64_t argId) {
  return std::to_string(argId);
}

value::Value SceneNodeType() {
  return NativeTypeValue(tamrixcore::Node::Type());
}

}  // namespace

// Returns false in every case, so a check can end with a plain return of this call. With logged
// false the line goes only to the node's compile result, which suits callers that have already
// logged a fuller message.
bool BluePrint::FailCheck(const BlueNodePtr& node, const std::string& line, bool logged) {
  if (logged) core::ERROR(line);
  node->AppendCompileResult(line);
  compileFlag = false;
  return false;
}

bool BluePrint::ResolveLiteral(const BlueNodePtr& node, const value::Table& pin, const PinInfo& info,
                               const std::string& trace) {
  const value::Value literal = pin.rawget("literal");
  const std::string where = "[input] " + trace + "(" + Id(info.argId) + "," + info.name + "):";
  if (literal.isAbsent()) return FailCheck(node, "input " + Id(info.argId) + " use Nil Literal", false);
  if (BlueUtility::isBlueSelf(literal, Markers())) {
    // LiteralMismatchOnCompile is asked only when the pin's type does not take a scene node, and a
    // true answer lets the literal pass.
    const bool matches =
        PinIsTypeOrDriverType(info.rtti, SceneNodeType()) || node->LiteralMismatchOnCompile(pin, info);
    core::LOG(where + "SelfNode");
    // Recorded before the verdict is returned, so a pin refused for its type still has _selfNode
    // as its source.
    node->SetDependencyInputsNode(info.argId, _selfNode, 0);
    if (matches) return true;
    core::ERROR("[input] self not match base class, node " + PathOf(*node) + ", input " + Id(info.argId));
    return FailCheck(node,
                     "Blueprint Self is " + core::GetTypeNameText(SceneNodeType()) + ", but argument (" +
                         Id(info.argId) + ", " + info.name + ") need " + core::GetTypeNameText(info.rtti) +
                         " ",
                     false);
  }
  if (BlueUtility::isBlueprintSelf(literal, Markers())) {
    // The type name of the pin is compared with the class id; _clsName serves only the message.
    if (TypeRegistry().GetRealTypeName(info.rtti) != value::ToText(_clsId))
      return FailCheck(node,
                       "BlueprintClass not match, self is " + _clsName + ", but arg is " +
                           TypeRegistry().GetRealTypeName(info.rtti) + " ",
                       true);
    node->SetDependencyInputsNode(info.argId, ConstantOf(TypeRegistry().Create(info.rtti, HostNode())), 0);
    return true;
  }
  // Refused before Create is asked to make a value of this type.
  if (PinIsType(info.rtti, value::Value(core::types::ScriptTypes().AnyArrayType)))
    return FailCheck(node, "AnyArrayType found, pin " + Id(info.argId) + ", " + info.name + " ", true);
  core::LOG(where + "ConstantNode " + value::ToText(literal));
  const value::Value made = TypeRegistry().Create(info.rtti, literal);
  if (made.isAbsent())
    return FailCheck(node,
                     "[input] create literal fail, pin " + Id(info.argId) +
                         " , rtti:" + TypeRegistry().GetRealTypeName(info.rtti) + ", node:" + node->GetName(),
                     true);
  node->SetDependencyInputsNode(info.argId, ConstantNode::Make(made), 0);
  return true;
}

bool BluePrint::ResolveLink(const BlueNodePtr& node, const value::Table& pin, const PinInfo& info,
                            const std::string& trace) {
  value::TablePtr links = pin.rawget("links").asTable();
  // Only the first link end of an input pin is read.
  value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  BlueNodePtr producer = end ? NodeOf(IntField(*end, "nodeUid")) : nullptr;
  value::TablePtr output = end ? _Get(IntField(*end, "pinUid")).asTable() : nullptr;
  if (!producer || !output) {
    // An unlinked pin and a dangling link both fail as having no inputs; the dangling one gets an
    // extra log line that says which end is gone.
    if (std::optional<std::string> dangling = DanglingLink(pin))
      RefuseDanglingLink(*node, "input " + Id(info.argId), *dangling);
    core::ERROR("[input] node " + PathOf(*node) + ", input " + Id(info.argId) + " is missing");
    return FailCheck(node, "argument " + Id(info.argId) + " has no inputs", false);
  }
  if (!producer->Compile()) {
    compileFlag = false;
    return false;
  }
  const std::int64_t outArg = IntField(*output, "argId");
  core::LOG("[input] " + trace + "(" + Id(info.argId) + "," + info.name + "):" + Id(producer->uid) + "," +
            producer->GetName() + "," + Id(outArg));
  const value::Value o = producer->GetPinInfoByPin(*output).rtti;
  // An array answer also fits when the node accepts arrays on this input and the element type fits
  // the pin. An empty answer from AnswerIsArray counts as not an array.
  const bool matches = PinIsTypeOrDriverType(o, info.rtti) ||
                       (AnswerIsArray(o).value_or(false) && node->IsInputArrayCompatible(info) &&
                        PinIsTypeOrDriverType(ElementTypeOf(o), info.rtti));
  // Has to come before the recursion below: a producer already on the path may have some
  // dependInputs, and _DoInputDependency would then take it as resolved and miss the cycle.
  if (ClosesDataCycle(node, producer, info.argId)) return false;
  node->SetDependencyInputsNode(info.argId, producer, outArg);
  bool result = true;
  // A type mismatch does not return at once: the link is already stored and the producer's own
  // inputs are still resolved, so one compile can report errors further up the chain.
  if (!matches) {
    const std::string line = "[input] " + Id(info.argId) + " type not match";
    core::ERROR(line);
    node->AppendCompileResult(line);
    compileFlag = false;
    result = false;
  }
  // The inputs of a producer with linked exec pins are left to _DoExecDependency, which resolves
  // them when it enters that node. For other producers the log prefix grows by three characters a
  // level while it is under 64, so from "|--" it stops at 66.
  if (HasLinkedExecPin(*producer)) {
    core::LOG("[input] node has exec pin , skip " + producer->GetName());
  } else if (!_DoInputDependency(producer, trace.size() < 64 ? trace + "|--" : trace)) {
    core::ERROR("[input] node " + PathOf(*node) + ", input " + Id(info.argId) + " setup dependency fail");
    result = false;
  }
  return result;
}

// Run after the input pins are resolved, and only on the first resolution of a node, since a node
// with dependInputs returns earlier.
bool BluePrint::CheckReferences(const BlueNodePtr& node) {
  if (node->IsNodeType(blueprint_defined::COMPONENT_NODE) ||
      node->IsNodeType(blueprint_defined::COMPONENT_CONTENT_NODE)) {
    if (value::isNil(node->get("comp"))) return FailCheck(node, "component is lost", false);
    if (value::isNil(node->GetOutputByIndex(0))) return FailCheck(node, "component content is lost", false);
  }
  if (node->IsNodeType(blueprint_defined::REF_NODE) && value::isNil(node->get("refNode")))
    return FailCheck(node, "Node is lost", false);
  return true;
}

bool BluePrint::_DoInputDependency(const BlueNodePtr& node, const std::string& trace) {
  // Stored inputs mark a node as done, so a producer shared by several consumers is walked once.
  if (!node->dependInputs.empty()) return true;
  if (DataChainTooDeep(*node)) return false;
  resolving_.push_back(node.get());
  bool result = true;
  for (std::int64_t i = 1; i <= node->inputs->length(); ++i) {
    value::TablePtr pin = node->inputs->rawget(i).asTable();
    if (!pin) continue;
    const PinInfo& info = node->GetPinInfoByPin(*pin);
    const bool ok = pin->rawget("useLiteral").truthy() ? ResolveLiteral(node, *pin, info, trace)
                                                       : ResolveLink(node, *pin, info, trace);
    // The pin is resolved before its outcome is combined, so a failed input does not keep later
    // ones from being checked.
    result = ok && result;
  }
  resolving_.pop_back();
  // CheckReferences stands on the left so that a lost reference is reported even when an input has
  // already failed.
  return CheckReferences(node) && result;
}

}  // namespace glimmora::blueprint
