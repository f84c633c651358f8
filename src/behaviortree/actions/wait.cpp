#include "behaviortree/actions/wait.h"

#include "behaviortree/tick.h"

namespace glimmora::behaviortree {

Wait::Wait(const NodeArgs& args) : Action(args), milliseconds_(NumberParameter(args, "milliseconds", 0)) {
  name = "Wait";
  title = "Wait <milliseconds>ms";
}

Status Wait::tick(Tick& tick) {
  const bool passed = ElapsedSinceStart(tick, *this, startTime_) > milliseconds_ / 1000;
  return passed ? Status::SUCCESS : Status::RUNNING;
}

}  // namespace glimmora::behaviortree
