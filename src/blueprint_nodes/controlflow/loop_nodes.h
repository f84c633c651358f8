#pragma once
// The loops of folder "controlflow": "For In Range" (its body a counted number of times, in order or
// shuffled) and "For Loop Break" / "For Loop Break New" (once for each element of an array). Each runs
// its body's chain itself within one execution, can be broken off through "Break" and then goes on
// through "Completed"; reached on "Exec" from its own body, it logs and the running loop goes on.
#include <cstdint>
#include <optional>
#include <vector>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_node.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

// Data inputs 1 "Start", 2 "End", 3 "Random"; outputs 1 "Order Index", 2 "Exec Index". "Start" and
// "End" fix the count n only: the body sees the values 1 to n.
class ForInRange : public BlueNode {
 public:
  // The class; its shuffles draw from `random`.
  static BlueNodeClassPtr Define(core::SharedRandom& random);

  Branch Update(std::optional<std::int64_t> execIdx) override;

  std::vector<std::int64_t> _indexArray;  // kept between loops, rebuilt when the count changes
  bool _isRunning = false;
  bool _isAbort = false;

 private:
  void Loop();
};

// Data input 1 "Array" (any array, group "default"); outputs 1 "Array Element", 2 "Array Index".
// The loop visits the very array given, not a copy. "For Loop Break" gives the index as a number,
// "For Loop Break New" as an integer.
class ForLoopBreak : public BlueAnyTypeNode {
 public:
  static BlueNodeClassPtr Define();
  static BlueNodeClassPtr DefineNew();

  Branch Update(std::optional<std::int64_t> execIdx) override;

  value::TablePtr array;
  value::Value array_element;
  std::int64_t array_index = 1;
  bool is_running = false;
  bool is_abort = false;

 protected:
  virtual value::Value IndexValue(std::int64_t index) const { return value::Num(static_cast<double>(index)); }

 private:
  void Loop();
};

class ForLoopBreakNew : public ForLoopBreak {
 protected:
  value::Value IndexValue(std::int64_t index) const override { return value::Int(index); }
};

}  // namespace glimmora::blueprint
