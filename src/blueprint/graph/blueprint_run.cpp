// BluePrint: running a compiled graph: installed entries, start, per-frame update, stop and reset.
#include <exception>

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "core/script_class.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

std::string HostName(const value::Value& host) {
  if (value::TablePtr table = host.asTable())
    if (const value::Value name = table->get("Name"); name.isString()) return *name.asString();
  if (auto node = host.asHandleOf<tamrixcore::Node>()) return node->GetName();
  return "n/a";
}

bool Ended(const BlueNode::Branch& branch) {
  return !branch || *branch <= 0;
}

// Visits the nodes of a uid-ordered list without copying it: the next node is looked up after each
// visit, so a visit may delete nodes of the list (the visited one is held meanwhile) or add some.
template <class Visit>
void VisitInUidOrder(const std::map<std::int64_t, BlueNodePtr>& nodes, Visit&& visit) {
  for (auto it = nodes.begin(); it != nodes.end();) {
    const std::int64_t uid = it->first;
    const BlueNodePtr node = it->second;
    visit(*node);
    it = nodes.upper_bound(uid);
  }
}

}  // namespace

value::FunctionPtr BluePrint::MakeEntryFunction(const std::string& name) {
  std::weak_ptr<BluePrint> weak = std::static_pointer_cast<BluePrint>(shared_from_this());
  // Called as a method of its owner (the blueprint), by name or through the event bus.
  return core::BindFunction(name, [weak, name](const value::Value&, const value::Value& argument) {
    if (std::shared_ptr<BluePrint> self = weak.lock()) self->RunEntry(name, argument);
  });
}

void BluePrint::Run() {
  isrunning = true;
  _SaveRefNodeStatus();
  for (auto& [name, record] : EventEntries) {
    rawset(name, value::Value(record.func));
    if (record.entry->GetEventType() != blueprint_defined::EventType::RegisterCallback) continue;
    if (!record.entry->RegisterTriggerFunc(record.func, *this))
      throw value::Error("assertion failed! [Run] not trigger");
  }
  for (const auto& [uid, function] : *blueFunctionList)
    if (function.isTable() && function.asTable()->get("Run").isFunction()) core::CallMethod(function, "Run");
}

bool BluePrint::CallEntry(const std::string& name, const value::Value& argument) {
  const value::Value installed = rawget(name);
  if (!installed.isFunction()) return false;
  // The entry's own function is run here, as it would run itself; anything else installed under the
  // name is called as a method of the blueprint.
  if (auto found = EventEntries.find(name);
      found != EventEntries.end() && found->second.func.get() == installed.functionPointer()) {
    const value::TablePtr self = shared_from_this();  // as the call's receiver would hold it
    RunEntry(name, found->second, argument);
    return true;
  }
  value::Call(installed, {value::Value(shared_from_this()), argument});
  return true;
}

void BluePrint::RunEntry(const std::string& name, const value::Value& argument) {
  if (auto found = EventEntries.find(name); found != EventEntries.end())
    RunEntry(name, found->second, argument);
}

void BluePrint::RunEntry(const std::string& name, EventEntry& record, const value::Value& argument) {
  if (record.entry->debugStatus) BlueDebugYield(*record.entry);
  if (isFirstUpdate && name != "_OnBeginPlay") {
    if (++record.skipTime % 20 == 1)
      core::WARNING("blueprint Not Start, name " + name + ", " + HostName(HostNode()));
    return;
  }
  // Held for the run: the chain may compile or stop the blueprint, which drops the record.
  const BlueNodePtr event = record.entry;
  const std::shared_ptr<const RunPlan> plan = PlanOf(record);
  const ChainRunScope chain(*this);
  try {
    const BlueNode::Branch branch = RunEvent(*event, argument);
    if (plan)
      plan->Run(*this, branch, IsEditorMode());
    else
      RunChain(event, branch);
  } catch (const std::exception& e) {
    core::ERROR("[Run] event " + name + " stopped the blueprint: " + e.what());
    if (isrunning) Stop();
  }
}

BlueNode::Branch BluePrint::RunEvent(BlueNode& event, const value::Value& argument) {
  // The argument list's storage is taken for the call and given back after it, so that a call made
  // inside this one (a custom event) makes its own.
  value::Values arguments = std::move(eventArguments_);
  arguments.assign(1, argument);
  event._OnUpdateInto(arguments, event.outputResults);
  arguments.clear();
  eventArguments_ = std::move(arguments);
  return event._OnNextBranch();
}

void BluePrint::RunChain(const BlueNodePtr& start, BlueNode::Branch branch) {
  // Every successor is held by its predecessor's compiled links, which only a compile changes.
  BlueNode* current = start.get();
  const bool trace = IsEditorMode();
  for (std::int64_t steps = 0; !Ended(branch); ++steps) {
    if (steps == RunPlan::kMaxChainSteps)
      throw value::Error("the exec chain of " + start->GetName() + " does not end");
    const BlueNode::Successor next = current->NextAfter(*branch);
    if (!next.node) return;
    if (trace) TraceExecLink(*current, *branch);
    branch = next.node->Update(next.execIndex);
    current = next.node;
  }
}

void BluePrint::TraceExecLink(const BlueNode& from, std::int64_t outputArgId) {
  value::TablePtr out = from.execOutputs->rawget(outputArgId).asTable();
  value::TablePtr links = out ? out->rawget("links").asTable() : nullptr;
  if (value::TablePtr end = links ? links->rawget(1).asTable() : nullptr)
    AddExecLinkList(end->rawget("linkUid").asInteger().value_or(0));
}

void BluePrint::_OnStart() {
  if (isFirstUpdate) CallEntry("_OnBeginPlay");
  isFirstUpdate = false;
  core::WARNING("BluePrint onStart: " + HostName(HostNode()));
}

void BluePrint::_OnUpdate(double frameTime) {
  deltaTime = frameTime;
  Tick(frameTime);
  _RunDelayNodes();
  _TickOnNodes(frameTime);
}

void BluePrint::Tick(double frameTime) {
  const value::Value installed = rawget(tickKey_);
  if (!installed.isFunction()) return;
  if (!tickSlot_.entry || tickSlot_.func.get() != installed.functionPointer()) {
    tickSlot_ = {};
    auto found = EventEntries.find(*tickKey_.asString());
    if (found == EventEntries.end() || found->second.func.get() != installed.functionPointer()) {
      CallEntry(*tickKey_.asString(), value::Num(frameTime));  // something else installed under the name
      return;
    }
    tickSlot_ = {found->second.func, &found->second};
  }
  const value::TablePtr self = shared_from_this();  // as the call's receiver would hold it
  RunEntry(*tickKey_.asString(), *tickSlot_.entry, value::Num(frameTime));
}

void BluePrint::_RunDelayNodes() {
  VisitInUidOrder(DelayNodeList, [](BlueNode& node) { node._OnUpdate({}); });
}

void BluePrint::_TickOnNodes(double frameTime) {
  VisitInUidOrder(onTickCallbackList, [frameTime](BlueNode& node) {
    if (node.cls()._OnTickCallBack) node.cls()._OnTickCallBack(node, frameTime);
  });
}

void BluePrint::Stop() {
  if (!isrunning) {
    core::LOG("BluePrint stop yet");
    return;
  }
  core::WARNING(" ---- -------------- ----- ");
  core::WARNING(" ---- BluePrint:Stop ----- ");
  core::WARNING(" ---- -------------- ----- ");
  isrunning = false;
  execLinkList.clear();
  OwnRuntime().Get<blueprint_events::EventDispatcher>().DeregisterCallback(value::Value(shared_from_this()));
  for (const auto& [uid, value] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable())) node->Stop();
  _ClearEventEntries();
  _ClearRefNodeStatus();
  isFirstUpdate = true;
  for (const auto& [uid, function] : *blueFunctionList)
    if (function.isTable() && function.asTable()->get("Stop").isFunction())
      core::CallMethod(function, "Stop");
}

void BluePrint::_ClearEventEntries() {
  for (const auto& [name, record] : EventEntries) rawset(name, value::Value());
  EventEntries.clear();
  tickSlot_ = {};
}

void BluePrint::Reset() {
  for (const auto& [uid, value] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable())) node->Reset();
  _ResetRefNodeStatus();
  _SetupVariable(false);
  for (const auto& [uid, function] : *blueFunctionList)
    if (function.isTable() && function.asTable()->get("Reset").isFunction())
      core::CallMethod(function, "Reset");
}

void BluePrint::_OnDestroy() {
  Stop();
}

void BluePrint::AddExecLinkList(std::int64_t linkUid) {
  if (_isExecutingCustomEvent)
    customEventExecLinkList[currentEventName].push_back(linkUid);
  else
    execLinkList.Add(linkUid);
}

void BluePrint::SetCustomEventRunLabel(bool status, const std::string& eventName) {
  _isExecutingCustomEvent = status;
  currentEventName = eventName;
  if (status) customEventExecLinkList[eventName].clear();
}

}  // namespace glimmora::blueprint
