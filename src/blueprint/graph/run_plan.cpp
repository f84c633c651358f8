#include "blueprint/graph/run_plan.h"

#include "blueprint/graph/blueprint.h"
#include "value/error.h"

namespace glimmora::blueprint {

void RunPlan::Run(BluePrint& owner, std::optional<std::int64_t> eventBranch, bool trace) const {
  std::int64_t branch = eventBranch.value_or(0);
  std::uint32_t at = 0;
  for (std::int64_t steps = 0; branch > 0; ++steps) {
    if (steps == kMaxChainSteps)
      throw value::Error("the exec chain of " + event_->GetName() + " does not end");
    const Block& from = blocks_[at];
    const std::int32_t to = NextOf(from, branch);
    if (to < 0) return;
    if (trace) owner.TraceExecLink(*from.node, branch);
    const Block& block = blocks_[static_cast<std::size_t>(to)];
    const PlanStep* step = steps_.data() + block.firstStep;
    const PlanStep* const end = steps_.data() + block.endStep;
    for (; step != end; ++step) branch = step->run(*step);
    at = static_cast<std::uint32_t>(to);
  }
}

}  // namespace glimmora::blueprint
