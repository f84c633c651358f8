/*
 * Runs loops by driving the body chain from inside the node: Update guards against re-entry, Loop
 * fires output 1 once per iteration through RunExecOutput, and Update then answers output 2 so
 * that the caller goes on to "Completed". The body runs synchronously, so a Break inside it
 * arrives as a nested Update call that sets the abort flag. Loop tests that flag once the body
 * chain has returned.
 */
#include "blueprint_nodes/controlflow/loop_nodes.h"

#include <string>

#include "blueprint/graph/blue_debug.h"
#include "blueprint_nodes/controlflow/appended_pin.h"
#include "blueprint_nodes/controlflow/exec_chain.h"
#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

enum LoopInput : std::int64_t { kExec = 1, kBreak = 2 };
constexpr std::int64_t kBody = 1, kCompleted = 2;

// Clears a running flag however the loop ends (a chain may raise).
struct Running {
  explicit Running(bool& flag) : flag(flag) { flag = true; }
  ~Running() { flag = false; }
  bool& flag;
};

}  // namespace

BlueNodeClassPtr ForInRange::Define(core::SharedRandom& random) {
  return std::make_shared<RandomDrawingClass>(
      core::DefineClass<ForInRange>(BlueNodeClass::BaseRecord(), std::nullopt), random);
}

BlueNode::Branch ForInRange::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;  // pulled: the outputs of the last iteration
  if (*execIdx == kBreak) {
    if (debugStatus) BlueDebugYield(*this);
    _isAbort = true;
    return std::nullopt;
  }
  if (*execIdx != kExec) return std::nullopt;
  // A body wired back to "Exec" lands here and is refused, since a nested run would overwrite the
  // index array and outputs in use.
  if (_isRunning) {
    core::LOG("[ForInRange:Update] is running");
    return std::nullopt;
  }
  {
    Running running(_isRunning);
    // Drops a Break that came while no loop was running.
    _isAbort = false;
    Loop();
  }
  _isAbort = false;
  return kCompleted;
}

void ForInRange::Loop() {
  _GetInput();
  const value::Value& start = InputAt(inputArgs, 1);
  const value::Value& end = InputAt(inputArgs, 2);
  if (!start.asNumber() || !end.asNumber()) return;  // no count: no body
  // Both ends count: Start 3 and End 5 give n = 3 and the orders 1, 2, 3. An End below Start gives
  // 0 or less, which leaves the array empty and runs no body.
  const std::int64_t n = IntegerOrZero(end) - IntegerOrZero(start) + 1;
  if (n != static_cast<std::int64_t>(_indexArray.size())) {
    _indexArray.clear();
    for (std::int64_t v = 1; v <= n; ++v) _indexArray.push_back(v);
  }
  if (InputAt(inputArgs, 3).truthy())
    static_cast<const RandomDrawingClass&>(cls()).random.PartialShuffle(_indexArray);
  if (!NextAfter(kBody).node) return;
  for (size_t p = 0; p < _indexArray.size(); ++p) {
    const std::int64_t order = _indexArray[p];
    const auto exec = static_cast<std::int64_t>(p + 1);
    // Set before the body runs, so that nodes on it can read this iteration's indices.
    outputResults.assign({value::Int(order), value::Int(exec)});
    if (debugStatus) BlueDebugYield(*this);
    RunExecOutput(*this, kBody);
    if (_isAbort) {
      core::LOG("for break it, exec=" + std::to_string(exec) + "; order=" + std::to_string(order));
      return;
    }
  }
}

BlueNodeClassPtr ForLoopBreak::Define() {
  return BlueNodeClass::Define<ForLoopBreak>(std::nullopt, BaseRecord());
}

BlueNodeClassPtr ForLoopBreak::DefineNew() {
  return BlueNodeClass::Define<ForLoopBreakNew>(std::nullopt, BaseRecord());
}

BlueNode::Branch ForLoopBreak::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx) return std::nullopt;
  if (*execIdx == kBreak) {
    if (debugStatus) BlueDebugYield(*this);
    is_abort = true;
    return std::nullopt;
  }
  if (*execIdx != kExec) return std::nullopt;
  if (is_running) {
    core::LOG("[ForLoopBreak:Update] is running");
    return std::nullopt;
  }
  {
    Running running(is_running);
    Loop();
  }
  // Loop leaves the index one past the last iteration, as it raises it before testing for a break.
  // Three elements leave 4, so "Completed" sees 3; a break in the second body leaves 3 and gives
  // 2; no iteration gives 0.
  --array_index;
  is_abort = false;
  inputArgs.clear();
  outputResults.assign({array_element, IndexValue(array_index)});
  return kCompleted;
}

void ForLoopBreak::Loop() {
  _GetInput();
  array_index = 1;
  array_element = value::Value();
  is_abort = false;
  array = InputAt(inputArgs, 1).asTable();
  if (!array || !NextAfter(kBody).node) return;  // no array: no body
  // The body may change the array it walks: each step reads its length again.
  for (std::int64_t position = 1; position <= array->length(); ++position) {
    array_element = array->rawget(position);
    outputResults.assign({array_element, IndexValue(array_index)});
    if (debugStatus) BlueDebugYield(*this);
    RunExecOutput(*this, kBody);
    ++array_index;
    if (is_abort) {
      core::LOG("for break it, " + std::to_string(array_index));
      return;
    }
  }
}

}  // namespace glimmora::blueprint
