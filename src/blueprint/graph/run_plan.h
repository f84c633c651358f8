#pragma once
// RunPlan: the run form of one event's chain, made from the compiled links of its nodes.
//
// A chain node (each node a successor reaches, with the exec input it is entered through) is a block
// of steps, flat in one list: first the pulls of its inputs in the order Update would make them, then
// the node's own step; its successors are block numbers by exec output. Running the plan does what the
// dynamic chain walk (BluePrint::RunChain) does: each successor runs in turn until a branch of none, 0
// or less, or an exec output without successor, and a chain of more than a million steps stops.
//
// Pulls: a producer runs again on every pull, as Update does, unless the skip rule holds (taken when
// the plan is made: the compiled links and the nodes' own compiles are what change it, and both make
// the blueprint make its plans again). What the plan makes of a producer:
// - a constant node: its value, folded into the plan; nothing runs;
// - a node with a compiled step (plan_step.h): its own pulls and its step, inline; the consumer reads
//   its output in place, or from a copy taken right after it ran when a later pull of the same
//   consumer could change that output before the consumer runs (the same producer pulled again, or
//   a node run through Update, which may do anything);
// - a node whose outputs are in place (OutputsInPlace) but without a compiled step: Update, then its
//   output read in place as above (an event node, which never runs when pulled, takes no step);
// - any other node: Update, then its output copied into the consumer's inputArgs, as _GetInput does.
// A chain node without a compiled step runs through Update, which makes its own pulls.
//
// A plan holds every node it runs, so a compile during a run (which clears compiled links) leaves the
// running plan whole. A chain that reaches a node of another graph, or a node without graph that is no
// terminal producer, or producers linked back to themselves by hand, or whose plan would pass
// kMaxSteps steps, gets no plan: it runs the dynamic way.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "blueprint/graph/plan_step.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueNode;
class BluePrint;
using BlueNodePtr = std::shared_ptr<BlueNode>;

class RunPlan {
 public:
  static constexpr std::size_t kMaxSteps = 100'000;
  // More successors than this in one run: the chain loops without end and is stopped.
  static constexpr std::int64_t kMaxChainSteps = 1'000'000;

  // The plan of the chain after `event` in `owner`; none when the chain runs the dynamic way.
  static std::shared_ptr<const RunPlan> Make(const BlueNodePtr& event, BluePrint& owner);
  RunPlan() = default;
  RunPlan(const RunPlan&) = delete;  // operands address the plan's own constants
  RunPlan& operator=(const RunPlan&) = delete;

  // Runs the chain after the event, which answered `branch` (raises value::Error for a chain that
  // does not end). `trace`: the exec links passed are recorded on `owner` (the editor's trace).
  void Run(BluePrint& owner, std::optional<std::int64_t> eventBranch, bool trace) const;

  std::size_t StepCount() const { return steps_.size(); }

  struct Block {
    BlueNode* node;
    std::uint32_t firstStep, endStep;
    std::uint32_t firstNext, nextCount;  // successor blocks by exec output, -1 for none
    bool ownStep;                        // the node runs from a compiled step (not through Update)
  };

 private:
  friend class RunPlanBuilder;

  BlueNodePtr event_;
  std::vector<Block> blocks_;  // block 0 is the event's, without steps
  std::vector<PlanStep> steps_;
  std::vector<std::int32_t> next_;
  // Beside each successor: the uid of the exec link it follows (0 for none), for the editor's trace.
  std::vector<std::int64_t> nextLink_;
  std::vector<Operand> operands_;
  value::Values constants_;
  std::vector<BlueNodePtr> held_;
  std::vector<std::shared_ptr<const void>> data_;
};

}  // namespace glimmora::blueprint
