/*
 * Sends one request at a time to the transaction centre and later resumes the graph along the exec
 * output that matches the outcome. _OnUpdate picks an unused id, stores it in transitionId and
 * hands the node to the centre as the waiter. _IsTimeOut, _TimeOut and _Ready then act on that
 * pending request, and the last two end in ContinueAlong, which drops the id and runs the
 * following nodes itself. A set transitionId is what marks the node as busy, so each path that
 * ends a request has to reset it.
 */
#include "blueprint/templates/transaction_node.h"

#include <cmath>
#include <ctime>
#include <optional>

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr int kIdAttempts = 11;
constexpr long kMaxChainSteps = 1'000'000;

double NumberOr(const value::Value& value, double fallback) {
  if (const double* number = value.as<double>()) return *number;
  if (const std::int64_t* integer = value.as<std::int64_t>()) return static_cast<double>(*integer);
  return fallback;
}

// Only the first link of the pin is read; a missing pin, link or uid gives 0.
std::int64_t LinkUidOf(const BlueNode& node, std::int64_t output) {
  value::TablePtr pin = node.execOutputs ? node.execOutputs->rawget(output).asTable() : nullptr;
  value::TablePtr links = pin ? pin->rawget("links").asTable() : nullptr;
  value::TablePtr end = links ? links->rawget(1).asTable() : nullptr;
  return end ? end->rawget("linkUid").asInteger().value_or(0) : 0;
}

}  // namespace

void TransactionNode::DeclareTemplate(BlueNodeClass& cls) {
  cls.SetFunctionName("N?A");
  cls.SetFunctionType(blueprint_defined::USER_INTERFACE_NODE);
  // With the default of -1 a request never expires unless the pin is given a positive time.
  cls.RegisterInput(1, value::Value(core::types::ScriptTypes().FloatType), "timeout", "超时(毫秒)",
                    value::Num(-1));
  cls.RegisterExecInput(1, "exec", "request");
  cls.RegisterExecOutput(1, "ready", "resource ready");
  cls.RegisterExecOutput(2, "timeout", "超时(output 1 is invalid)");
  cls.RegisterExecOutput(3, "reject", "request reject");
}

// Equal seconds and attempt give the same id, and a draw of 0.1234567 gives 123457. Seeding
// restarts the shared generator, so its other users see their sequence change too.
std::int64_t TransactionNode::IdCandidate(core::SharedRandom& random, std::int64_t seconds, int attempt) {
  random.Seed(static_cast<std::uint64_t>(seconds + static_cast<std::int64_t>(attempt) * 314159));
  return static_cast<std::int64_t>(std::ceil(random.Uniform() * 1000000.0));
}

std::optional<std::int64_t> TransactionNode::PickId() {
  runtime::Runtime& rt = OwnRuntime();
  auto& centre = rt.Get<blueprint_events::TransactionCenter>();
  const std::int64_t seconds =
      calendarSeconds ? calendarSeconds() : static_cast<std::int64_t>(std::time(nullptr));
  for (int i = 0; i < kIdAttempts; ++i) {
    const std::int64_t candidate = IdCandidate(rt.Get<core::SharedRandom>(), seconds, i);
    core::LOG("transitionId " + std::to_string(candidate));
    // The id must not belong to a transaction the centre already holds. Attempts within one second
    // differ only by their seed offset, so the loop index has to reach IdCandidate.
    if (centre.HasTransaction(candidate)) continue;
    core::LOG("transitionId good " + std::to_string(i));
    return candidate;
  }
  core::ERROR("fail to generate transitionId");
  return std::nullopt;
}

value::Values TransactionNode::_OnUpdate(const value::Values& args) {
  if (transitionId) return {};
  const double requested = NumberOr(InputAt(args, 1), -1);
  const std::optional<std::int64_t> id = PickId();
  // Nothing has been stored yet, so a failed pick leaves the node idle and able to fire again.
  if (!id) return {};
  timeout = requested;
  transitionId = id;
  accTime = 0;
  auto self = std::dynamic_pointer_cast<blueprint_events::TransactionWaiter>(shared_from_this());
  OwnRuntime().Get<blueprint_events::TransactionCenter>().Request(self, *id, _OnRequestType().value_or(0),
                                                                  timeout, _OnRequestJson());
  return {};
}

void TransactionNode::_OnStop() {
  // Clear needs the id, so the reset comes after it.
  OwnRuntime().Get<blueprint_events::TransactionCenter>().Clear(transitionId);
  transitionId.reset();
}

bool TransactionNode::_IsTimeOut(double elapsedMs) {
  if (timeout <= 0) return false;
  accTime += elapsedMs;
  // The limit itself has not expired: with timeout 100 and steps of 50, the second call reaches
  // 100 and returns false, the third reaches 150 and returns true.
  if (accTime <= timeout) return false;
  core::WARNING("timeout now");
  return true;
}

void TransactionNode::_TimeOut() {
  // Drops the results of an earlier answer so that nodes on the timeout branch don't read them.
  outputResults.clear();
  ContinueAlong(2);
}

bool TransactionNode::_Ready(const std::string& json) {
  const value::Value record = json.empty() ? value::Value() : core::LoadJsonString(std::string_view(json));
  if (!_OnAcceptAnswer(record)) {
    outputResults.clear();
    ContinueAlong(3);
    return false;
  }
  outputResults = _OnJsonToResult(record);
  // An answer refused here leaves along output 3 with its results still in outputResults, unlike
  // one refused by _OnAcceptAnswer.
  ContinueAlong(_OnCheckReady(outputResults) ? 1 : 3);
  return false;
}

void TransactionNode::ContinueAlong(std::int64_t output) {
  // Reset before the chain runs, so a chain that loops back to this node can send a new request.
  transitionId.reset();
  const bool trace = IsEditorMode();
  std::shared_ptr<BluePrint> graph = GetGraph();
  std::optional<BluePrint::ChainRunScope> chain;
  if (graph) chain.emplace(*graph);
  // The chain's nodes are held by the compiled links of their predecessors, this node's included.
  auto keep = shared_from_this();
  const BlueNode* from = this;
  Successor next = NextAfter(output);
  for (long steps = 0; next.node != nullptr; ++steps) {
    // Bounds a chain that loops without end; exactly kMaxChainSteps updates run before it stops.
    if (steps == kMaxChainSteps) {
      core::ERROR("[TransactionNode] the chain after " + GetName() + " passed a million steps; stopped");
      return;
    }
    // The link is looked up on the node being left, so from and output must still describe the
    // previous step here.
    if (trace && graph) graph->AddExecLinkList(LinkUidOf(*from, output));
    const Branch branch = next.node->Update(next.execIndex);
    from = next.node;
    // No branch, or one of 0 or below, ends the chain at this node.
    if (!branch || *branch <= 0) return;
    output = *branch;
    next = from->NextAfter(output);
  }
}

}  // namespace glimmora::blueprint
