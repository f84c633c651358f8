/*
 * Ticks one child in a loop inside a single tick, with the subclass's Repeats deciding which
 * statuses go round again. The count is read from the stage board before the loop and written back
 * once after it, on each way out of the loop.
 */
#include "behaviortree/decorators/repeaters.h"

#include <string>

#include "core/logging.h"

namespace glimmora::behaviortree {

RepeatingDecorator::RepeatingDecorator(const NodeArgs& args, const char* className, Status initial)
    : Decorator(args), initial_(initial), maxLoop_(NumberParameter(args, "maxLoop", -1)) {
  name = className;
}

Status RepeatingDecorator::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  std::int64_t count = NodeRecord::Count(count_.OnStage(tick, *this));
  Status status = initial_;
  // With maxLoop 3 and a count of 0 the child can repeat three times, and the answer is its last
  // status. The next tick finds 3, skips the loop and answers initial_.
  for (std::int64_t repeats = 0; Unbounded() || static_cast<double>(count) < maxLoop_; ++repeats) {
    // Checked before the child is called, so `count` holds just the repeats done and the next tick
    // carries on from there.
    if (repeats == kMaxRepeatsPerTick) {
      if (!warned_) {
        warned_ = true;
        core::WARNING(name + ": " + std::to_string(kMaxRepeatsPerTick) +
                      " repeats within one tick; it goes on at the next tick");
      }
      status = Status::RUNNING;
      break;
    }
    status = child->_execute(tick);
    // The status that ends the loop is not counted: a RUNNING child leaves the count as it was.
    if (!Repeats(status)) break;
    ++count;
  }
  // Stored on the stage board in force now: the child may have replaced it.
  NodeRecord::SetCount(count_.OnStage(tick, *this), count);
  return status;
}

void RepeatingDecorator::init(Tick& tick) {
  NodeRecord::SetCount(count_.OnStage(tick, *this), 0);
  Decorator::init(tick);
}

Repeater::Repeater(const NodeArgs& args) : RepeatingDecorator(args, "Repeater", Status::SUCCESS) {
  title = "Repeater <maxLoop>x";
}

RepeatUntilFailure::RepeatUntilFailure(const NodeArgs& args)
    : RepeatingDecorator(args, "RepeatUntilFailure", Status::ERROR) {
  title = "Repeat Until Failure";
}

RepeatUntilSuccess::RepeatUntilSuccess(const NodeArgs& args)
    : RepeatingDecorator(args, "RepeatUntilSuccess", Status::ERROR) {
  title = "Repeat Until Success";
}

}  // namespace glimmora::behaviortree
