#pragma once
// Tick: the context of one call of a tree's init, reset or tick pass.
//
// `nodestage` is the stage board in force: the tree's own at the start of the call. A node may
// replace it while the call runs (a node that runs a subtree once per person hands each person a
// board of its own); nodes visited later in the same call see the replacement. `blackboard` is the
// owner's board; only a reset pass may run without one. `layout` is the tree's: the slots through
// which its nodes reach entries of any of these boards.
#include <cstdint>

#include "value/value.h"

namespace glimmora::behaviortree {

class BehaviorTree;
class Blackboard;
class BoardLayout;

class Tick {
 public:
  Tick(BehaviorTree& tree, const value::Value& target, Blackboard* blackboard);

  BehaviorTree* tree;
  value::Value debug;
  value::Value target;
  Blackboard* blackboard;
  Blackboard* nodestage;
  BoardLayout* layout;

  // The tree's clock now, in whole seconds.
  std::int64_t Now() const;
};

}  // namespace glimmora::behaviortree
