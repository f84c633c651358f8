/*
 * Runs two nodes whose exec pins can grow, and registers with their classes how such pins are
 * added and removed. Go If All Trigger counts arrivals between two frame ticks: Update raises the
 * count, OnFrameTick judges it and starts over. MultiGate walks a stored order of its outputs, one
 * step per execution; Update prepares the order at the start of a pass, and execIdx carries the
 * position from call to call. When a pin is renumbered, _OnOrderChange rewrites its label to
 * match.
 */
#include "blueprint_nodes/controlflow/extensible_nodes.h"

#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/appended_pin.h"
#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

std::string Numbered(std::string_view prefix, std::int64_t n) {
  return std::string(prefix) + std::to_string(n) + "]";
}

// The appended pin of a kind, numbered; its tooltip is "Execute", or, given a prefix, that prefix with
// the number and "]".
BlueDynamicAnyTypePinsNode::Appended NextPin(BlueDynamicAnyTypePinsNode& node, std::int64_t pinType,
                                             std::string_view prefix, std::string_view tipsPrefix) {
  const std::int64_t n = NextArgId(node, pinType);
  // Name and tooltip share the one number: "Out [" and "Exec [" with n = 3 give "Out [3]" and
  // "Exec [3]".
  return FreshPin(node, Numbered(prefix, n),
                  tipsPrefix.empty() ? std::string("Execute") : Numbered(tipsPrefix, n));
}

// The frame callback's class: the registered callback of "Go If All Trigger".
void TickGoIfAllTrigger(BlueNode& node, double) {
  if (auto* trigger = dynamic_cast<GoIfAllTrigger*>(&node)) trigger->OnFrameTick();
}

constexpr std::int64_t kMultiGateExec = 1;

}  // namespace

BlueNodeClassPtr GoIfAllTrigger::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<GoIfAllTrigger>(std::nullopt, BaseRecord());
  cls->RegisterMore(bd::MORE_EXEC_INPUT,
                    MorePins(
                        "exec", "an exec input",
                        [](BlueNode& node) -> value::TablePtr {
                          auto& self = static_cast<GoIfAllTrigger&>(node);
                          return self.AppendExecInput(NextPin(self, bd::PIN_EXEC_INPUT, "Exec In [", {}));
                        },
                        [](BlueNode& node, const value::TablePtr& pin) {
                          static_cast<GoIfAllTrigger&>(node).RemoveExecInput(pin);
                        }));
  cls->RegisterOnTick(TickGoIfAllTrigger);
  return cls;
}

BlueNode::Branch GoIfAllTrigger::Update(std::optional<std::int64_t> execIdx) {
  // The number of inputs and "Edge" are read while the total is still 0 and then kept, so later
  // calls compare against the same total.
  if (totalTrigger == 0) {
    totalTrigger = static_cast<std::int64_t>(PinInfos(bd::PIN_EXEC_INPUT).size());
    isEdge = InputAt(_GetInput(), 1).truthy();
  }
  if (!execIdx) return std::nullopt;
  // Only the arrival that reaches the total exactly can fire. With two inputs the second arrival
  // of a frame may do so; a third makes the count 3 and does nothing.
  if (++currentTrigger != totalTrigger) return std::nullopt;
  const bool fires = !isEdge || !currentStatus;
  currentStatus = true;
  return fires ? Branch(1) : std::nullopt;
}

void GoIfAllTrigger::OnFrameTick() {
  // The comparison has to come before the count is cleared. With "Edge" on, a full frame leaves
  // the status up and blocks the next full one; a frame with another count lowers it, so the
  // following full frame fires again.
  if (currentTrigger != totalTrigger) currentStatus = false;
  currentTrigger = 0;
}

void GoIfAllTrigger::_OnOrderChange(PinInfo& info, std::int64_t, std::int64_t newArgId) {
  if (info.pinType != bd::PIN_EXEC_INPUT) return;
  info.name = Numbered("Exec In [", newArgId);
  info.tips = info.name;
}

BlueNodeClassPtr MultiGate::Define(core::SharedRandom& random) {
  auto cls =
      std::make_shared<RandomDrawingClass>(core::DefineClass<MultiGate>(BaseRecord(), std::nullopt), random);
  cls->RegisterMore(bd::MORE_EXEC_OUTPUT,
                    MorePins(
                        "exec", "an exec output",
                        [](BlueNode& node) -> value::TablePtr {
                          auto& self = static_cast<MultiGate&>(node);
                          return self.AppendExecOutput(NextPin(self, bd::PIN_EXEC_OUTPUT, "Out [", "Exec ["));
                        },
                        [](BlueNode& node, const value::TablePtr& pin) {
                          static_cast<MultiGate&>(node).RemoveExecOutput(pin);
                        }));
  return cls;
}

void MultiGate::BuildOrder(std::int64_t outputCount, std::int64_t startIndex) {
  // Start Index wraps: with 3 outputs and start 2 the shift is 1 and the order 2, 3, 1. Zero or
  // less starts at output 1.
  const std::int64_t shift = startIndex > 0 ? startIndex - 1 : 0;
  execSeq.clear();
  for (std::int64_t i = 0; i < outputCount; ++i) execSeq.push_back((i + shift) % outputCount + 1);
}

BlueNode::Branch MultiGate::Update(std::optional<std::int64_t> execIdxIn) {
  if (!execIdxIn) return std::nullopt;  // pulled: the outputs of the last execution
  // Reset: -1, unlike 0, lets the next execution begin a pass even with "Loop" off.
  if (*execIdxIn != kMultiGateExec) {
    execIdx = -1;
    return std::nullopt;
  }
  const auto outputCount = static_cast<std::int64_t>(PinInfos(bd::PIN_EXEC_OUTPUT).size());
  if (execIdx <= 0) {
    _GetInput();
    const bool random = InputAt(inputArgs, 1).truthy();
    const bool loop = InputAt(inputArgs, 2).truthy();
    if (execIdx == 0 && !loop) {
      core::WARNING("MultiGate(End)");
      return std::nullopt;
    }
    // Built once; built again only when the editor changed the number of outputs since.
    if (static_cast<std::int64_t>(execSeq.size()) != outputCount)
      BuildOrder(outputCount, IntegerOrZero(InputAt(inputArgs, 3)));
    // The cast holds because MultiGate::Define makes the class as a RandomDrawingClass.
    if (random) static_cast<const RandomDrawingClass&>(cls()).random.PartialShuffle(execSeq);
    execIdx = 1;
  }
  // With no outputs, the indexing below would be out of range.
  if (execSeq.empty()) {
    execIdx = 0;
    return std::nullopt;
  }
  const std::int64_t step = execIdx;
  currentIdx = execSeq[static_cast<size_t>(step - 1)];
  // With two outputs execIdx goes 1, 2, then 0, which marks the pass as finished.
  execIdx = step < static_cast<std::int64_t>(execSeq.size()) ? step + 1 : 0;
  outputResults.assign({value::Int(step), value::Int(currentIdx)});
  return currentIdx;
}

void MultiGate::_OnOrderChange(PinInfo& info, std::int64_t, std::int64_t newArgId) {
  if (info.pinType != bd::PIN_EXEC_OUTPUT) return;
  info.name = Numbered("Out [", newArgId);
  info.tips = info.name;
  core::WARNING("pinInfo Update " + info.name + "," + info.tips);
}

}  // namespace glimmora::blueprint
