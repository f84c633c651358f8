#include "blueprint_nodes/controlflow/sequence_nodes.h"

#include <string>

#include "blueprint/graph/blue_debug.h"
#include "blueprint_nodes/controlflow/appended_pin.h"
#include "blueprint_nodes/controlflow/exec_chain.h"
#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

std::string Then(std::int64_t n) {
  return "then [" + std::to_string(n) + "]";
}

// Runs the chains behind exec outputs 1 to `count` in turn, an unwired one skipped.
void RunEachOutput(BlueNode& node, std::int64_t count, bool pause) {
  for (std::int64_t output = 1; output <= count; ++output) {
    if (pause && node.debugStatus) BlueDebugYield(node);
    RunExecOutput(node, output);
  }
}

}  // namespace

BlueNodeClassPtr Sequence::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<Sequence>(std::nullopt, BaseRecord());
  cls->RegisterMore(bd::MORE_EXEC_OUTPUT, MorePins(
                                              "exec", "an exec output",
                                              [](BlueNode& node) -> value::TablePtr {
                                                auto& self = static_cast<Sequence&>(node);
                                                const std::int64_t n = NextArgId(self, bd::PIN_EXEC_OUTPUT);
                                                return self.AppendExecOutput(FreshPin(
                                                    self, Then(n), "Execute [" + std::to_string(n) + "]"));
                                              },
                                              [](BlueNode& node, const value::TablePtr& pin) {
                                                static_cast<Sequence&>(node).RemoveExecOutput(pin);
                                              }));
  return cls;
}

BlueNode::Branch Sequence::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;
  RunEachOutput(*this, static_cast<std::int64_t>(PinInfos(bd::PIN_EXEC_OUTPUT).size()), true);
  return std::nullopt;
}

void Sequence::_OnOrderChange(PinInfo& info, std::int64_t, std::int64_t newArgId) {
  if (info.pinType != bd::PIN_EXEC_OUTPUT) return;
  info.name = Then(newArgId);
  info.tips = info.name;
  core::ERROR("pinInfo Update " + info.name + "," + info.tips);
}

BlueNode::Branch FixedSequence::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;
  RunEachOutput(*this, static_cast<std::int64_t>(PinInfos(bd::PIN_EXEC_OUTPUT).size()), PausesPerBranch());
  return std::nullopt;
}

}  // namespace glimmora::blueprint
