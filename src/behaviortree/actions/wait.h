#pragma once
// Wait: RUNNING until `milliseconds` (a number, absent counts as 0) have passed since its first
// tick, then SUCCESS on every later tick with that board. Time is the tree's clock in whole
// seconds, so the wait ends at the first tick at which the clock has advanced by more than
// milliseconds / 1000 seconds. The start is kept as "startTime" on the owner's blackboard.
#include "behaviortree/base_node.h"
#include "behaviortree/node_record.h"

namespace glimmora::behaviortree {

class Wait : public Action {
 public:
  explicit Wait(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

  double milliseconds() const { return milliseconds_; }

 private:
  double milliseconds_;
  NodeRecord startTime_{"startTime"};
};

}  // namespace glimmora::behaviortree
