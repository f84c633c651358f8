/*
 * Builds the context of one pass from its tree; `tree`, `nodestage` and `layout` point at the
 * tree's objects, so it must outlive the Tick.
 */
#include "behaviortree/tick.h"

#include "behaviortree/behavior_tree.h"

namespace glimmora::behaviortree {

Tick::Tick(BehaviorTree& owner, const value::Value& owner_target, Blackboard* board)
    : tree(&owner),
      debug(owner.debug),
      target(owner_target),
      blackboard(board),
      nodestage(&owner.nodestage()),
      layout(&owner.layout()) {}

std::int64_t Tick::Now() const {
  return tree->clock()();
}

}  // namespace glimmora::behaviortree
