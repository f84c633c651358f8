/*
 * Follows the links behind one exec output until the chain ends, through the graph's plan when
 * there is one and node by node otherwise.
 */
#include "blueprint_nodes/controlflow/exec_chain.h"

#include <optional>

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/run_plan.h"
#include "value/error.h"

namespace glimmora::blueprint {

void RunExecOutput(BlueNode& node, std::int64_t output) {
  const std::shared_ptr<BluePrint> graph = node.GetGraph();
  const bool trace = graph && IsEditorMode();
  std::optional<BluePrint::ChainRunScope> chain;
  // Held until the function returns, so it spans the plan's run as well.
  if (graph) chain.emplace(*graph);
  // The chain runs from the graph's plan of the node's chains when it has one (as an event's does).
  if (graph)
    if (const RunPlan* plan = graph->ChainPlanOf(node)) return plan->Run(*graph, output, trace);
  BlueNode* current = &node;
  BlueNode::Branch branch = output;
  for (std::int64_t steps = 0; branch && *branch > 0; ++steps) {
    // Tested before the link is followed, so at most kMaxChainSteps successors run; without it a
    // chain wired back to itself would never return.
    if (steps == RunPlan::kMaxChainSteps)
      throw value::Error("the exec chain of " + node.GetName() + " does not end");
    const BlueNode::Successor next = current->NextAfter(*branch);
    if (!next.node) return;
    if (trace) graph->TraceExecLink(*current, *branch);
    branch = next.node->Update(next.execIndex);
    current = next.node;
  }
}

}  // namespace glimmora::blueprint
