#include "behaviortree/actions/wait.h"

#include "behaviortree/node_record.h"
#include "behaviortree/tick.h"

namespace glimmora::behaviortree {
namespace {

// Wait: RUNNING until `milliseconds` (a number, absent counts as 0) have passed since its first
// tick, then SUCCESS on every later tick with that board. Time is the tree's clock in whole
// seconds, so the wait ends at the first tick at which the clock has advanced by more than
// milliseconds / 1000 seconds. The start is kept as "startTime" on the owner's blackboard.
class Wait : public Action {
 public:
  explicit Wait(const NodeArgs& args)
      : Action(args), milliseconds_(NumberParameter(args, "milliseconds", 0)) {
    name = "Wait";
    title = "Wait <milliseconds>ms";
  }

  Status tick(Tick& tick) override {
    const bool passed = ElapsedSinceStart(tick, *this, startTime_) > milliseconds_ / 1000;
    return passed ? Status::SUCCESS : Status::RUNNING;
  }

 private:
  double milliseconds_;
  NodeRecord startTime_{"startTime"};
};

}  // namespace

std::unique_ptr<BaseNode> MakeWait(const NodeArgs& args) {
  return std::make_unique<Wait>(args);
}

}  // namespace glimmora::behaviortree
