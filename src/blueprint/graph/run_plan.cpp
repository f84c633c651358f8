#include "blueprint/graph/run_plan.h"

#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/blueprint.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

constexpr std::uint32_t kNoSuccessor = ~std::uint32_t{0};

// Where the successor of exec output `branch` lies in the plan's successor list (kNoSuccessor for an
// output without one). Exec output 1, the usual one, is answered on the branch's prediction rather
// than from its value: the next block's steps then start while the steps that work out the branch
// (a condition pulled through a chain of producers) still run.
std::uint32_t SuccessorAt(const RunPlan::Block& from, std::int64_t branch) {
  if (branch == 1) [[likely]]
    return from.nextCount != 0 ? from.firstNext : kNoSuccessor;
  if (static_cast<std::uint64_t>(branch) > from.nextCount) return kNoSuccessor;
  return from.firstNext + static_cast<std::uint32_t>(branch - 1);
}

}  // namespace

void RunPlan::Run(BluePrint& owner, std::optional<std::int64_t> eventBranch, bool trace) const {
  // The lists stay as they are while the plan runs: read through locals, which the steps' calls keep.
  const Block* const blocks = blocks_.data();
  const PlanStep* const steps = steps_.data();
  const std::int32_t* const next = next_.data();
  const std::int64_t* const nextLink = nextLink_.data();
  std::int64_t branch = eventBranch.value_or(0);
  const Block* from = blocks;
  for (std::int64_t count = 0; branch > 0; ++count) {
    if (count == kMaxChainSteps)
      throw value::Error("the exec chain of " + event_->GetName() + " does not end");
    const std::uint32_t at = SuccessorAt(*from, branch);
    if (at == kNoSuccessor) return;
    const std::int32_t to = next[at];
    if (to < 0) return;
    if (trace && nextLink[at] != 0) owner.AddExecLinkList(nextLink[at]);
    const Block* const block = blocks + to;
    const PlanStep* step = steps + block->firstStep;
    const PlanStep* const end = steps + block->endStep;
    if (trace && block->ownStep && block->node->debugStatus && step != end) {
      // The editor's debugger stops at the node after its pulls, before its own step (a node run
      // through Update stops there).
      for (; step != end - 1; ++step) branch = step->run(*step);
      BlueDebugYield(*block->node);
    }
    for (; step != end; ++step) branch = step->run(*step);
    from = block;
  }
}

}  // namespace glimmora::blueprint
