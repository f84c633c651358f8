// BluePrint: compiling the graph into direct node references and event entries.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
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

constexpr std::string_view kEventSeparator = "\n\t\t\t\t";

// The node and pin at the far end of a pin's first link end (null when either is gone).
std::pair<BlueNodePtr, value::TablePtr> FarEnd(const BluePrint& graph, const value::Table& pin) {
  value::TablePtr links = pin.rawget("links").asTable();
  value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  if (!end) return {};
  BlueNodePtr node = graph.NodeOf(IntField(*end, "nodeUid"));
  value::TablePtr other = graph._Get(IntField(*end, "pinUid")).asTable();
  if (!node || !other || std::dynamic_pointer_cast<BlueNode>(other)) return {};
  return {node, other};
}

BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

}  // namespace

void BluePrint::AppendErrorMessage(const std::string& text) {
  errorMessage = errorMessage ? *errorMessage + std::string(kEventSeparator) + text : text;
}

bool BluePrint::CompileCode(bool prefabMode) {
  core::WARNING(std::string("starting to compile in ") + (prefabMode ? "prefab " : " big scene"));
  _PreCompileCode();
  if (!CompileMemberFunctions()) return false;
  EventEntries.clear();
  tickSlot_ = {};
  chainPlans_.clear();
  std::vector<BlueNodePtr> events;
  for (const auto& [uid, node] : bluePrintEventGraph) events.push_back(node);
  _CreateEventEntries(events, false);
  _CreateEventEntries(_customEventNodeArray, true);
  for (auto& [name, entry] : EventEntries) PlanOf(entry);
  _SetupVariable(prefabMode);
  _isModify = false;
  core::WARNING(std::string("finish compiling, result: ") + (compileFlag ? "true" : "false"));
  return compileFlag;
}

void BluePrint::_PreCompileCode() {
  compileFlag = true;
  errorMessage.reset();
  if (!IsEditorMode()) return;
  for (const auto& [uid, value] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable())) {
      node->checkResult.reset();
      node->compileResult.reset();
      node->ClearCompiled();
    }
}

bool BluePrint::CompileMemberFunctions() {
  for (const auto& [uid, function] : *blueFunctionList) {
    if (!function.isTable() || !function.asTable()->get("CompileCode").isFunction()) continue;
    if (AnswerOf(function, "CompileCode").truthy()) continue;
    compileFlag = false;
    const value::Value message = AnswerOf(function, "GetErrorMessage");
    const std::string reason = message.asString() ? *message.asString() : "ExecFlow";
    errorMessage = "function " + value::ToText(AnswerOf(function, "GetName")) + " compile error! " +
                   std::string(kEventSeparator) + reason;
    return false;
  }
  return true;
}

void BluePrint::_CreateEventEntries(const std::vector<BlueNodePtr>& events, bool useEventName) {
  for (const BlueNodePtr& node : events) {
    std::string name = useEventName
                           ? node->GetEventName().value_or(std::string(blueprint_defined::EVENT_PREFIX) +
                                                           std::to_string(node->uid))
                           : node->GetName();
    if (node->GetEventType() == blueprint_defined::EventType::RegisterCallback)
      name += std::to_string(node->uid);
    if (!_DoExecDependency(node, "-->")) {
      core::ERROR("[CompileCode] fail to _DoExecDependency " + name);
      AppendErrorMessage(name + " Event Flow Error");
      if (IsEditorMode()) node->AppendCompileResult("fail to generate event function ");
      continue;
    }
    EventEntries[name] = EventEntry{node, MakeEntryFunction(name), 0, nullptr, std::nullopt};
  }
}

const std::shared_ptr<const RunPlan>& BluePrint::PlanOf(EventEntry& entry) {
  if (entry.planVersion != compiledLinksVersion_) {
    entry.plan = RunPlan::Make(entry.entry, *this);
    entry.planVersion = compiledLinksVersion_;
  }
  return entry.plan;
}

const RunPlan* BluePrint::ChainPlanOf(BlueNode& node) {
  auto [at, made] = chainPlans_.try_emplace(&node, ChainPlan{compiledLinksVersion_, nullptr});
  if (made || at->second.version != compiledLinksVersion_) {
    at->second.version = compiledLinksVersion_;
    at->second.plan = RunPlan::Make(std::static_pointer_cast<BlueNode>(node.shared_from_this()), *this);
  }
  return at->second.plan.get();
}

bool BluePrint::_DoExecDependency(const BlueNodePtr& node, const std::string& trace) {
  if (!node->nextExecNodes.empty()) return true;
  if (IsEditorMode()) core::ERROR("[exec] " + trace + node->GetName());
  if (!node->Compile()) {
    compileFlag = false;
    return false;
  }
  bool result = blueprint_defined::STRICT_MODE && IsEditorMode() ? _DoInputDependency(node, "|--")
                                                                 : _DoInputDependencyPhone(node);
  if (!result) core::ERROR("[exec] setup input dependency for node fail " + PathOf(*node));
  for (std::int64_t i = 1; i <= node->execOutputs->length(); ++i) {
    value::TablePtr out = node->execOutputs->rawget(i).asTable();
    auto [next, input] = out ? FarEnd(*this, *out) : std::pair<BlueNodePtr, value::TablePtr>{};
    if (!next) {
      if (IsEditorMode())
        core::LOG("[exec] node " + PathOf(*node) + ", exec out " + std::to_string(i) + " is missing");
      continue;
    }
    const PinInfo& entered = next->GetPinInfoByPin(*input);
    node->setExecOutput(IntField(*out, "argId"), next, entered.argId);
    if (entered.abort) {
      core::LOG("[exec] node " + PathOf(*node) + " depend on " + next->GetName() + ", " + entered.name +
                " abort");
    } else if (!_DoExecDependency(next, trace + "-->")) {
      core::ERROR("[exec] setup exec dependency fail " + PathOf(*node));
      result = false;
    }
  }
  return result;
}

bool BluePrint::ClosesDataCycle(const BlueNodePtr& consumer, const BlueNodePtr& producer,
                                std::int64_t argId) {
  if (std::find(resolving_.begin(), resolving_.end(), producer.get()) == resolving_.end()) return false;
  const std::string line = "[input] node " + PathOf(*consumer) + ", input " + std::to_string(argId) +
                           " closes a cycle through data pins";
  core::ERROR(line);
  consumer->AppendCompileResult(line);
  compileFlag = false;
  AppendErrorMessage(consumer->GetName() + " Data Cycle Error");
  return true;
}

BlueNodePtr BluePrint::ConstantOf(const value::Value& made) const {
  // A blueprint as a literal (this graph's own, or a member function's owner) and the host node of a
  // self literal are held weakly: they hold this graph in turn, and their scene owns them.
  if (made.tablePointer() == this || dynamic_cast<const BluePrint*>(made.tablePointer()))
    return ConstantNode::MakeWeak(made.asTable());
  if (const value::NativePtr handle = made.asHandle(); handle && made == HostNode())
    return ConstantNode::MakeWeak(handle);
  return ConstantNode::Make(made);
}

bool BluePrint::_DoInputDependencyPhone(const BlueNodePtr& node) {
  if (!node->dependInputs.empty()) return true;
  resolving_.push_back(node.get());
  for (std::int64_t i = 1; i <= node->inputs->length(); ++i) {
    value::TablePtr pin = node->inputs->rawget(i).asTable();
    if (!pin) continue;
    const PinInfo& info = node->GetPinInfoByPin(*pin);
    const value::Value literal = pin->rawget("literal");
    if (pin->rawget("useLiteral").truthy()) {
      if (BlueUtility::isBlueSelf(literal))
        node->SetDependencyInputsNode(info.argId, _selfNode, 0);
      else {
        const value::Value made =
            Registry().Create(info.rtti, BlueUtility::isBlueprintSelf(literal) ? HostNode() : literal);
        node->SetDependencyInputsNode(info.argId, ConstantOf(made), 0);
      }
      continue;
    }
    auto [producer, output] = FarEnd(*this, *pin);
    if (!producer || ClosesDataCycle(node, producer, info.argId)) continue;
    producer->Compile();
    node->SetDependencyInputsNode(info.argId, producer, IntField(*output, "argId"));
    if (!HasLinkedExecPin(*producer)) _DoInputDependencyPhone(producer);
  }
  resolving_.pop_back();
  return true;
}

}  // namespace glimmora::blueprint
