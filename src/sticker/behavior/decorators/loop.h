#pragma once
// Loop: the Playing branch over its child. FAILURE outside Playing, ERROR without a child; without
// a loop limit (triggerLoop 0 or absent) the child's status. Otherwise the loops end when the
// reader (if any) would complete the last loop with this frame, or when curLoop = triggerLoop -
// GetLoopCount reaches 0: the element is hidden, curLoop and curTime are 0, the state NULL, FAILURE.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Loop : public TriggerNode<behaviortree::Decorator> {
 public:
  explicit Loop(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Loop") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
