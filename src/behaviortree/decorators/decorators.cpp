/*
 * Wraps one child and changes its answer or withholds its tick. Limiter and MaxTime decide from a
 * record on the board before they call the child, so a used-up limit gives FAILURE with the child
 * left untouched.
 */
#include "behaviortree/decorators/decorators.h"

#include <cstdio>

#include "behaviortree/tick.h"

namespace glimmora::behaviortree {

Inverter::Inverter(const NodeArgs& args) : Decorator(args) {
  name = "Inverter";
}

Status Inverter::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  const Status status = child->_execute(tick);
  if (status == Status::SUCCESS) return Status::FAILURE;
  if (status == Status::FAILURE) return Status::SUCCESS;
  return status;
}

Limiter::Limiter(const NodeArgs& args) : Decorator(args), maxLoop_(NumberParameter(args, "maxLoop", 1)) {
  name = "Limiter";
  title = "Limit <maxLoop> Activations";
}

Status Limiter::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  const std::int64_t count = NodeRecord::Count(count_.OnStage(tick, *this));
  // With maxLoop 1, a count of 0 lets the child run and a count of 1 does not. The negated form
  // also refuses when maxLoop is not a number.
  if (!(static_cast<double>(count) < maxLoop_)) return Status::FAILURE;
  const Status status = child->_execute(tick);
  // RUNNING and ERROR use up no activation, so a child that runs over many ticks counts once, when
  // it finishes.
  if (status == Status::SUCCESS || status == Status::FAILURE)
    NodeRecord::SetCount(count_.OnStage(tick, *this), count + 1);
  return status;
}

void Limiter::init(Tick& tick) {
  NodeRecord::SetCount(count_.OnStage(tick, *this), 0);
  Decorator::init(tick);
}

MaxTime::MaxTime(const NodeArgs& args) : Decorator(args), maxTime_(NumberProperty(args, "maxTime")) {
  name = "MaxTime";
  title = "Max <maxTime>ms";
  // Does not touch maxTime_, which was read from the arguments above and is what tick uses.
  parameters->rawset("maxTime", value::Int(0));
  if (!maxTime_) std::printf("%s\n", kMissingMaxTimeText);
}

Status MaxTime::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  if (!maxTime_) return Status::ERROR;
  // The limit is turned from milliseconds into seconds without rounding: 1500 gives 1.5, so 1
  // elapsed second passes and 2 fail.
  if (ElapsedSinceStart(tick, *this, startTime_) > *maxTime_ / 1000) return Status::FAILURE;
  return child->_execute(tick);
}

}  // namespace glimmora::behaviortree
