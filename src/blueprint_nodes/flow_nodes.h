#pragma once
// Arithmetic, comparison, branching and setting nodes of the node library. Each runs from a compiled
// step in a blueprint's plan and the same way through Update.
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

// The nodes whose outputs a plan reads in place. The classes below are final: each one's compiled step
// is its run, which a subclass could not change without a step of its own.
class PlannedNode : public BlueNode {
 public:
  bool OutputsInPlace() const override { return true; }
};

class AddNode final : public PlannedNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;
};

class GreaterNode final : public PlannedNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;
};

class BranchNode final : public PlannedNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return taken_; }
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;

 private:
  static std::int64_t Step(const PlanStep& step);
  Branch taken_ = 1;
};

class SetPositionNode final : public PlannedNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;

 private:
  static std::int64_t Step(const PlanStep& step);
  void SetPosition(const value::Value& node, const value::Value& position);
};

// Writes the blueprint's member named by input 1. In a plan, a name known at compile time is written
// through a member writer resolved then (member_writer.h).
class SetMemberNode final : public PlannedNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;
};

void RegisterFlowNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
