/*
 * Declares node classes for adding, comparing, branching and setting, plus the function that
 * registers them. They do their work in _OnUpdate; AddNode and GreaterNode also override
 * _OnUpdateInto, which writes into an output list the caller owns.
 */
#pragma once
// Arithmetic, comparison, branching and setting nodes of the node library.
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

class AddNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
};

class GreaterNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
};

class BranchNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  // _OnNextBranch receives no arguments, so the choice has to be held in taken_ between calls;
  // until something sets it, the answer is 1.
  Branch _OnNextBranch() override { return taken_; }

 private:
  Branch taken_ = 1;
};

class SetPositionNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

class SetMemberNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

void RegisterFlowNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
