#pragma once
// The nodes of folder "controlflow" that run a chain themselves: "Delay" (continues a chain after a
// countdown in frame times, from its blueprint's per-frame poll) and "Do N" (runs the chain behind
// "Loop" N times within one execution).
#include <optional>

#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

// Exec inputs 1 "Start", 2 "Suspend", 3 "Replay", 4 "Reset"; exec output 1 "Completed". The calling
// chain always ends here; "Completed" runs from the countdown step.
class Delay : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx) override;
  // The countdown step (the poll passes no arguments): set the remaining time from "Duration",
  // subtract the frame time, or, at or below zero, stop and run "Completed".
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnStop() override { Clear(); }
  void _OnReset() override { Clear(); }

  std::optional<double> duratime;  // remaining seconds; none while no countdown is set
  bool isrunning = false;

 private:
  void Clear() {
    duratime.reset();
    isrunning = false;
  }
};

// Exec inputs 1 "Exec", 2 "Reset"; exec output 1 "Loop"; data output 1 "Counter" (`current`).
class DoN : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx) override;
  value::Value GetOutputByIndex(std::int64_t index) const override;

  std::int64_t current = 1;
  bool isRunning = false;
};

}  // namespace glimmora::blueprint
