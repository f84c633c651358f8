#include "blueprint_nodes/controlflow/timed_nodes.h"

#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/exec_chain.h"
#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

enum DelayInput : std::int64_t { kStart = 1, kSuspend = 2, kReplay = 3 };
enum DoNInput : std::int64_t { kExec = 1, kResetCount = 2 };

}  // namespace

BlueNode::Branch Delay::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;  // a delay has no data output to pull
  _GetInput();
  if (debugStatus) BlueDebugYield(*this);
  switch (*execIdx) {
    case kStart:
      if (!isrunning) {
        isrunning = true;
        _OnUpdate(inputArgs);
      }
      break;
    case kSuspend:
      isrunning = false;
      break;
    case kReplay:
      isrunning = true;
      duratime.reset();
      _OnUpdate(inputArgs);
      break;
    default:
      Clear();
  }
  return std::nullopt;
}

value::Values Delay::_OnUpdate(const value::Values& args) {
  if (!isrunning) return {};
  if (!duratime) {
    duratime = NumberOrZero(InputAt(args, 1));
    return {};
  }
  if (*duratime <= 0.0) {
    Clear();  // marked stopped first, so that the chain may start the delay again
    if (debugStatus) BlueDebugYield(*this);
    RunExecOutput(*this, 1);
    return {};
  }
  const std::shared_ptr<BluePrint> graph = GetGraph();
  *duratime -= graph ? graph->deltaTime : 0.0;
  return {};
}

BlueNode::Branch DoN::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;  // pulled: "Counter" answers `current` as it is
  if (*execIdx == kResetCount) {
    if (debugStatus) BlueDebugYield(*this);
    current = 1;
    return std::nullopt;
  }
  if (*execIdx != kExec) return std::nullopt;
  if (isRunning) {
    core::LOG("[DoN:Update] is running");
    return std::nullopt;
  }
  isRunning = true;
  struct Finished {
    bool& flag;
    ~Finished() { flag = false; }
  } finished{isRunning};
  _GetInput();
  if (debugStatus) BlueDebugYield(*this);
  if (!NextAfter(1).node) return std::nullopt;
  const double count = NumberOrZero(InputAt(inputArgs, 1));
  for (std::int64_t k = 1; static_cast<double>(k) <= count; ++k) {
    current = k;
    RunExecOutput(*this, 1);
  }
  return std::nullopt;
}

value::Value DoN::GetOutputByIndex(std::int64_t) const {
  return value::Int(current);
}

}  // namespace glimmora::blueprint
