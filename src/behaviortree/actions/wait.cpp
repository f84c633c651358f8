#include "behaviortree/actions/wait.h"

#include "behaviortree/tick.h"

namespace glimmora::behaviortree {

Wait::Wait(const NodeArgs& args)
    : Action(args), milliseconds_(NumberProperty(args, "milliseconds").value_or(0)) {
  name = "Wait";
  title = "Wait <milliseconds>ms";
  parameters->rawset("milliseconds", value::Int(0));
}

Status Wait::tick(Tick& tick) {
  const std::int64_t start = StartTimeOf(tick, *this, startTime_);
  const double elapsed = static_cast<double>(tick.Now() - start);
  return elapsed > milliseconds_ / 1000 ? Status::SUCCESS : Status::RUNNING;
}

}  // namespace glimmora::behaviortree
