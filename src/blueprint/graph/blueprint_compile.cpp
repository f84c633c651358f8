// BluePrint: compiling the graph into direct node references and event entries.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/editor_hooks.h"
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

// Turns the graph into direct links between nodes and a table of event entries. CompileCode resets
// the results, compiles the member functions, then lets _CreateEventEntries follow the exec flow
// from each event node with _DoExecDependency. Each node entered there gets its data inputs
// resolved, by _DoInputDependency in a strict editor compile and by _DoInputDependencyPhone
// otherwise. compileFlag and errorMessage gather failures across these steps, while resolving_
// holds the current data path for the cycle and depth checks. Run plans are cached and remade when
// compiledLinksVersion_ has moved on.
constexpr std::string_view kEventSeparator = "\n\t\t\t\t";

// The node and pin at the far end of a pin's first link end (null when either is gone).
std::pair<BlueNodePtr, value::TablePtr> FarEnd(const BluePrint& graph, const value::Table& pin) {
  value::TablePtr links = pin.rawget("links").asTable();
  value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  if (!end) return {};
  BlueNodePtr node = graph.NodeOf(IntField(*end, "nodeUid"));
  value::TablePtr other = graph._Get(IntField(*end, "pinUid")).asTable();
  // A pinUid can also resolve to a node, which is no pin, so that end counts as gone. DanglingLink
  // makes the same test and has to agree with this one.
  if (!node || !other || std::dynamic_pointer_cast<BlueNode>(other)) return {};
  return {node, other};
}

}  // namespace

void BluePrint::AppendErrorMessage(const std::string& text) {
  // The first message is stored bare; later ones are joined to it with the separator, so the text
  // never starts with one.
  errorMessage = errorMessage ? *errorMessage + std::string(kEventSeparator) + text : text;
}

bool BluePrint::CompileCode(bool prefabMode) {
  core::WARNING(std::string("starting to compile in ") + (prefabMode ? "prefab " : " big scene"));
  _PreCompileCode();
  // A failed member function ends the compile before the event entries are rebuilt and before
  // _isModify is cleared, so a modified graph still counts as modified.
  if (!CompileMemberFunctions()) return false;
  EventEntries.clear();
  tickSlot_ = {};
  // The keys are raw node addresses, so plans from the previous compile are dropped rather than
  // matched against nodes of this one.
  chainPlans_.clear();
  std::vector<BlueNodePtr> events;
  for (const auto& [uid, node] : bluePrintEventGraph) events.push_back(node);
  _CreateEventEntries(events, false);
  _CreateEventEntries(_customEventNodeArray, true);
  if (const BlueEditorHooks& hooks = EditorHooks(OwnRuntime()); hooks.strictMode && hooks.clearPinExtraLabel)
    hooks.clearPinExtraLabel(*this);
  // Planned after both groups of events are linked, so that the plans are built from finished
  // links.
  for (auto& [name, entry] : EventEntries) PlanOf(entry);
  _SetupVariable(prefabMode);
  _isModify = false;
  core::WARNING(std::string("finish compiling, result: ") + (compileFlag ? "true" : "false"));
  return compileFlag;
}

// The flag and the message are reset in every mode; the nodes are touched only in the editor.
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

// Stops at the first function that fails, so functions after it are not compiled. Entries without
// a CompileCode function are passed over.
bool BluePrint::CompileMemberFunctions() {
  for (const auto& [uid, function] : *blueFunctionList) {
    if (!function.isTable() || !function.asTable()->get("CompileCode").isFunction()) continue;
    if (AnswerOf(function, "CompileCode").truthy()) continue;
    compileFlag = false;
    const value::Value message = AnswerOf(function, "GetErrorMessage");
    const std::string reason = message.asString() ? *message.asString() : "ExecFlow";
    // Replaces the message instead of appending; CompileCode has just reset it through
    // _PreCompileCode, so nothing is lost.
    errorMessage = "function " + value::ToText(AnswerOf(function, "GetName")) + " compile error! " +
                   std::string(kEventSeparator) + reason;
    return false;
  }
  return true;
}

void BluePrint::_CreateEventEntries(const std::vector<BlueNodePtr>& events, bool useEventName) {
  for (const BlueNodePtr& node : events) {
    // With useEventName set, a node without an event name falls back to the prefix and its uid,
    // which keeps unnamed custom events apart.
    std::string name = useEventName
                           ? node->GetEventName().value_or(std::string(blueprint_defined::EVENT_PREFIX) +
                                                           std::to_string(node->uid))
                           : node->GetName();
    // Entries are keyed by name and a later equal name replaces the earlier one. The uid keeps
    // callbacks of the same name separate: a node named X with uid 12 is entered as X12.
    if (node->GetEventType() == blueprint_defined::EventType::RegisterCallback)
      name += std::to_string(node->uid);
    // A failed event gets no entry, but the loop goes on with the remaining events.
    if (!_DoExecDependency(node, "-->")) {
      core::ERROR("[CompileCode] fail to _DoExecDependency " + name);
      AppendErrorMessage(name + " Event Flow Error");
      if (IsEditorMode()) node->AppendCompileResult("fail to generate event function ");
      continue;
    }
    EventEntries[name] = EventEntry{node, MakeEntryFunction(name), 0, nullptr, std::nullopt};
  }
}

// The result refers to a member of the entry, so it must not be used after the entry is replaced
// or EventEntries is cleared. Copy the shared pointer to keep the plan longer.
const std::shared_ptr<const RunPlan>& BluePrint::PlanOf(EventEntry& entry) {
  if (entry.planVersion != compiledLinksVersion_) {
    entry.plan = RunPlan::Make(entry.entry, *this);
    entry.planVersion = compiledLinksVersion_;
  }
  return entry.plan;
}

// The cache keeps ownership of the plan; the pointer returned is good until the plan is remade for
// a newer version or chainPlans_ is cleared.
const RunPlan* BluePrint::ChainPlanOf(BlueNode& node) {
  auto [at, made] = chainPlans_.try_emplace(&node, ChainPlan{compiledLinksVersion_, nullptr});
  // A new slot already carries the current version, so the version test alone would take its null
  // plan as up to date; made covers that case.
  if (made || at->second.version != compiledLinksVersion_) {
    at->second.version = compiledLinksVersion_;
    at->second.plan = RunPlan::Make(std::static_pointer_cast<BlueNode>(node.shared_from_this()), *this);
  }
  return at->second.plan.get();
}

namespace {

// The trace of the editor's exec log at a depth of the chain: one arrow a link for the first ones,
// then the depth as a number, so the text stays short however long the chain is.
std::string TraceAt(const std::string& base, std::size_t depth) {
  constexpr std::size_t kArrows = 16;
  if (depth <= kArrows) {
    std::string trace = base;
    for (std::size_t i = 0; i < depth; ++i) trace += "-->";
    return trace;
  }
  // With base "-->", depth 2 gives three arrows in a row, while depth 17 gives "-->-->(17
  // links)-->".
  return base + "-->(" + std::to_string(depth) + " links)-->";
}

}  // namespace

// Separates a pin that has no link, which gives an empty result, from a link whose node or pin is
// gone, which gives the text for the log. Callers ask it after failing to find the far end.
std::optional<std::string> BluePrint::DanglingLink(const value::Table& pin) const {
  value::TablePtr links = pin.rawget("links").asTable();
  value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  if (!end) return std::nullopt;
  const std::int64_t nodeUid = IntField(*end, "nodeUid"), pinUid = IntField(*end, "pinUid");
  if (!NodeOf(nodeUid)) return "links to node " + std::to_string(nodeUid) + ", which does not exist";
  value::TablePtr other = _Get(pinUid).asTable();
  if (!other || std::dynamic_pointer_cast<BlueNode>(other))
    return "links to pin " + std::to_string(pinUid) + " of node " + std::to_string(nodeUid) +
           ", which does not exist";
  return std::nullopt;
}

// Only logs. Neither compileFlag nor the node's compile result changes, so the caller decides
// whether the refused link is a failure: ResolveLink fails the input, the exec walk and
// _DoInputDependencyPhone go on.
void BluePrint::RefuseDanglingLink(const BlueNode& node, const std::string& pin, const std::string& why) {
  core::ERROR("node " + PathOf(node) + ", " + pin + " " + why + ": the link is refused");
}

// The exec chains after `start`, followed with a stack of their own (a chain of any length compiles
// without deepening the thread's stack): each node is compiled, its inputs resolved, and its exec
// outputs linked to the nodes they lead to, which are followed in turn, depth first, in output order.
// A node already linked to its successors is not followed again, which ends loops.
bool BluePrint::_DoExecDependency(const BlueNodePtr& start, const std::string& trace) {
  // One node whose exec outputs are being followed. result turns false when its inputs fail or
  // when a node followed from it fails.
  struct Step {
    BlueNodePtr node;
    std::size_t depth;
    std::int64_t output = 1;  // the next exec output to follow
    bool result = true;
  };
  std::vector<Step> stack;
  // Compiles a node on being reached; false when it fails (nothing to follow then).
  const auto enter = [&](const BlueNodePtr& node, std::size_t depth) -> std::optional<bool> {
    // Three answers are possible: true for a node already linked, false for one that does not
    // compile, and empty when a step was pushed and its outputs are still to be followed.
    if (!node->nextExecNodes.empty()) return true;
    if (IsEditorMode()) core::ERROR("[exec] " + TraceAt(trace, depth) + node->GetName());
    if (!node->Compile()) {
      compileFlag = false;
      return false;
    }
    const bool inputs = blueprint_defined::STRICT_MODE && IsEditorMode() ? _DoInputDependency(node, "|--")
                                                                         : _DoInputDependencyPhone(node);
    if (!inputs) core::ERROR("[exec] setup input dependency for node fail " + PathOf(*node));
    // Failed inputs do not stop the walk: the step starts with a false result and its successors
    // are still compiled and linked.
    stack.push_back({node, depth, 1, inputs});
    return std::nullopt;
  };
  if (std::optional<bool> done = enter(start, 0)) return *done;
  bool finished = true;
  while (!stack.empty()) {
    Step& step = stack.back();
    BlueNode& node = *step.node;
    if (step.output > node.execOutputs->length()) {
      // Overwritten at each pop. The start node was pushed first and is popped last, so the value
      // left at the end is its result, with failures of its successors handed down step by step.
      finished = step.result;
      const BlueNodePtr ended = step.node;
      stack.pop_back();
      if (!stack.empty() && !finished) {
        core::ERROR("[exec] setup exec dependency fail " + PathOf(*stack.back().node));
        stack.back().result = false;
      }
      continue;
    }
    // Advanced before the output is followed, so that the step resumes at the next output once the
    // nodes pushed above it are done.
    const std::int64_t i = step.output++;
    value::TablePtr out = node.execOutputs->rawget(i).asTable();
    auto [next, input] = out ? FarEnd(*this, *out) : std::pair<BlueNodePtr, value::TablePtr>{};
    if (!next) {
      // Neither a dangling exec link nor an unlinked output fails the chain; execution simply ends
      // there.
      if (std::optional<std::string> dangling = out ? DanglingLink(*out) : std::nullopt) {
        RefuseDanglingLink(node, "exec out " + std::to_string(i), *dangling);
      } else if (IsEditorMode()) {
        core::LOG("[exec] node " + PathOf(node) + ", exec out " + std::to_string(i) + " is missing");
      }
      continue;
    }
    const PinInfo& entered = next->GetPinInfoByPin(*input);
    // Stored before the next node is entered, which is what ends a loop: in A to B to A, A already
    // has a successor when B leads back to it, so enter returns true without a push.
    node.setExecOutput(IntField(*out, "argId"), next, entered.argId);
    // An abort pin keeps its link, but the node behind it is not compiled or followed through this
    // link.
    if (entered.abort) {
      core::LOG("[exec] node " + PathOf(node) + " depend on " + next->GetName() + ", " + entered.name +
                " abort");
      continue;
    }
    const std::size_t depth = step.depth + 1;  // `step` is not used past the push below
    if (std::optional<bool> done = enter(next, depth); done && !*done) {
      core::ERROR("[exec] setup exec dependency fail " + PathOf(node));
      stack.back().result = false;  // nothing was pushed: the back is still this node's step
    }
  }
  return finished;
}

// Looks for the producer among the nodes whose inputs are being resolved. With A fed by B and B
// fed by A, resolving_ is A, B when B asks for A, so the link is refused. A node linked to itself
// is found too, since it is on the path before its pins are walked.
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

bool BluePrint::DataChainTooDeep(BlueNode& node) {
  // Tested before the node is pushed, so resolving_ never grows past kMaxDataDepth through the two
  // resolvers, and their recursion is bounded with it.
  if (resolving_.size() < kMaxDataDepth) return false;
  const std::string line = "[input] node " + PathOf(node) + " ends a chain of data links deeper than " +
                           std::to_string(kMaxDataDepth) + " nodes: the chain is refused";
  core::ERROR(line);
  node.AppendCompileResult(line);
  compileFlag = false;
  AppendErrorMessage(node.GetName() + " Data Depth Error");
  return true;
}

// The lenient resolver: it does not compare types, and an input without a producer is passed over
// and stays unset. It shares the done test, the depth limit and the cycle test with
// _DoInputDependency.
bool BluePrint::_DoInputDependencyPhone(const BlueNodePtr& node) {
  if (!node->dependInputs.empty()) return true;
  if (DataChainTooDeep(*node)) return false;
  bool result = true;
  // The matching pop is after the loop, so a return added in between would leave the node on the
  // path and make later links to it look like cycles.
  resolving_.push_back(node.get());
  for (std::int64_t i = 1; i <= node->inputs->length(); ++i) {
    value::TablePtr pin = node->inputs->rawget(i).asTable();
    if (!pin) continue;
    const PinInfo& info = node->GetPinInfoByPin(*pin);
    const value::Value literal = pin->rawget("literal");
    if (pin->rawget("useLiteral").truthy()) {
      if (BlueUtility::isBlueSelf(literal, Markers()))
        node->SetDependencyInputsNode(info.argId, _selfNode, 0);
      else {
        // A blueprint self literal is created from the host node; other literals are created from
        // their own value.
        const value::Value made = TypeRegistry().Create(
            info.rtti, BlueUtility::isBlueprintSelf(literal, Markers()) ? HostNode() : literal);
        node->SetDependencyInputsNode(info.argId, ConstantOf(made), 0);
      }
      continue;
    }
    auto [producer, output] = FarEnd(*this, *pin);
    if (!producer) {
      if (std::optional<std::string> dangling = DanglingLink(*pin))
        RefuseDanglingLink(*node, "input " + std::to_string(info.argId), *dangling);
      continue;
    }
    // The input stays unset and the loop goes on; ClosesDataCycle has already cleared compileFlag.
    if (ClosesDataCycle(node, producer, info.argId)) continue;
    producer->Compile();
    node->SetDependencyInputsNode(info.argId, producer, IntField(*output, "argId"));
    // A producer with linked exec pins is not followed here, because the exec walk resolves its
    // inputs when it enters it.
    if (!HasLinkedExecPin(*producer) && !_DoInputDependencyPhone(producer)) result = false;
  }
  resolving_.pop_back();
  return result;
}

}  // namespace glimmora::blueprint
