/*
 * Decides from state kept between executions whether, and where, a chain goes on. Do Once and Gate
 * answer in Update itself, while Flip Flop and Go If Flip set their state in _OnUpdateInto and
 * pick the output from it in _OnNextBranch. "Start Closed" and "initial" count only while the
 * state they seed is unset.
 */
#include "blueprint_nodes/controlflow/gate_nodes.h"

#include <string>

#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

enum GateInput : std::int64_t { kExec = 1, kOpen = 2, kClose = 3, kToggle = 4 };
constexpr std::int64_t kDoOnceReset = 2;

}  // namespace

void DoOnce::SetFlag(bool closed) {
  if (inputArgs.empty()) inputArgs.resize(1);
  inputArgs.front() = value::Bool(closed);
}

BlueNode::Branch DoOnce::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;
  if (*execIdx == kDoOnceReset) {
    SetFlag(false);
    return std::nullopt;
  }
  if (*execIdx != kExec) return std::nullopt;
  // Reading again would overwrite the flag with "Start Closed", as both use slot 1.
  if (!FlagRead()) _GetInput();
  if (!inputArgs.empty() && inputArgs.front().truthy()) return std::nullopt;
  SetFlag(true);
  return 1;
}

void FlipFlop::_OnUpdateInto(const value::Values&, value::Values& outputs) {
  // Starts false, so the first execution gives "A".
  result = !result;
  outputs.assign(1, value::Bool(result));
}

BlueNode::Branch Gate::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;
  if (!isClosed) isClosed = InputAt(_GetInput(), 1).truthy();
  switch (*execIdx) {
    case kExec:
      return *isClosed ? std::nullopt : Branch(1);
    case kOpen:
      isClosed = false;
      break;
    case kClose:
      isClosed = true;
      break;
    case kToggle:
      isClosed = !*isClosed;
      break;
    default:
      core::ERROR("Gate:Update out of range " + std::to_string(*execIdx));
  }
  return std::nullopt;
}

void GoIfFlip::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  outputs.clear();
  const bool status = InputAt(args, 1).truthy();
  if (!currentState) currentState = InputAt(args, 2).truthy();
  changed = status != *currentState;
  if (changed) currentState = status;
}

BlueNode::Branch GoIfFlip::_OnNextBranch() {
  // 0 ends the chain: an unchanged status fires neither output.
  if (!changed) return 0;
  return *currentState ? 1 : 2;
}

}  // namespace glimmora::blueprint
