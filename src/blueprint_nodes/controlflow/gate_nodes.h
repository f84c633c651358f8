#pragma once
// The nodes of folder "controlflow" that decide whether, and along which output, the calling chain
// goes on: "Do Once", "Flip Flop", "Gate" and "Go If Flip". They keep their state between
// executions; a blueprint's stop and reset treat it as each class says below.
#include <optional>

#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

// Exec inputs 1 "Exec", 2 "Reset"; exec output 1 "Completed". The closed flag lives in slot 1 of the
// argument cache, so it goes when the blueprint stops or resets and "Start Closed" is read again.
class DoOnce : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx) override;

 private:
  bool FlagRead() const { return !inputArgs.empty() && !inputArgs.front().isAbsent(); }
  void SetFlag(bool closed);
};

// Each execution alternates: "A" (output 1), then "B" (output 2); output 1 "IsA" says which fired.
class FlipFlop : public BlueNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override { return result ? 1 : 2; }
  void _OnReset() override { result = false; }

  bool result = false;  // "A" fired last
};

// Exec inputs 1 "exec", 2 "open", 3 "close", 4 "toggle"; exec output 1 "Exit" while open.
class Gate : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx) override;
  void _OnReset() override { isClosed.reset(); }

  std::optional<bool> isClosed;  // none: "Start Closed" not read yet
};

// Goes on along "Yes" (a new state of true) or "No" (false) when "status" changed since the last
// execution (the first compares with "initial"); otherwise the chain ends here.
class GoIfFlip : public BlueNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override;
  void _OnReset() override {
    currentState.reset();
    changed = false;
  }

  std::optional<bool> currentState;
  bool changed = false;
};

}  // namespace glimmora::blueprint
