/*
 * Runs a list of children in order and turns their statuses into one. Priority and Sequence start
 * from the first child on each tick, while the memory composites share Resume, which stores the
 * number of a running child on the stage board and starts there next time.
 */
#include "behaviortree/composites/composites.h"

#include <algorithm>
#include <cstdint>

namespace glimmora::behaviortree {

Priority::Priority(const NodeArgs& args) : Composite(args) {
  name = "Priority";
}

Status Priority::tick(Tick& tick) {
  for (BaseNode* child : children) {
    const Status status = child->_execute(tick);
    if (status != Status::FAILURE) return status;
  }
  return Status::FAILURE;
}

Sequence::Sequence(const NodeArgs& args) : Composite(args) {
  name = "Sequence";
}

Status Sequence::tick(Tick& tick) {
  for (BaseNode* child : children) {
    const Status status = child->_execute(tick);
    if (status != Status::SUCCESS) return status;
  }
  return Status::SUCCESS;
}

Selector::Selector(const NodeArgs& args) : Composite(args) {
  name = "Selector";
}

Status Selector::tick(Tick& tick) {
  // The statuses are dropped, so a child that answers RUNNING or ERROR does not hold back those
  // after it.
  for (BaseNode* child : children) (void)child->_execute(tick);
  return Status::None;
}

MemoryComposite::MemoryComposite(const NodeArgs& args, const char* className, Status goesOn)
    : Composite(args), goesOn_(goesOn) {
  name = className;
}

Status MemoryComposite::Resume(Tick& tick) {
  const std::int64_t resumeAt = NodeRecord::Count(runningChild_.OnStage(tick, *this));
  const std::int64_t count = static_cast<std::int64_t>(children.size());
  // Numbers start at 1, so a stored 0 is raised to the first child. With three children and the
  // second RUNNING, 2 is stored and the next tick skips the first. A stored number above the count
  // runs no child and falls through to the end.
  for (std::int64_t number = std::max<std::int64_t>(resumeAt, 1); number <= count; ++number) {
    const Status status = children[static_cast<size_t>(number - 1)]->_execute(tick);
    if (status == goesOn_) continue;
    // Stored on the stage board in force now: a child may have replaced it.
    NodeRecord::SetCount(runningChild_.OnStage(tick, *this), status == Status::RUNNING ? number : 0);
    return status;
  }
  NodeRecord::SetCount(runningChild_.OnStage(tick, *this), 0);
  return goesOn_;
}

void MemoryComposite::init(Tick& tick) {
  // Cleared before the children are told, so the next tick starts from the first child again.
  NodeRecord::SetCount(runningChild_.OnStage(tick, *this), 0);
  Composite::init(tick);
}

void MemoryComposite::reset(Tick& tick) {
  NodeRecord::SetCount(runningChild_.OnStage(tick, *this), 0);
  Composite::reset(tick);
}

MemPriority::MemPriority(const NodeArgs& args) : MemoryComposite(args, "MemPriority", Status::FAILURE) {}

MemSequence::MemSequence(const NodeArgs& args) : MemoryComposite(args, "MemSequence", Status::SUCCESS) {}

}  // namespace glimmora::behaviortree
