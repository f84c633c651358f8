#pragma once
// Loop: the Playing branch over its child. FAILURE outside Playing, ERROR without a child; without
// a loop limit (triggerLoop 0 or absent) the child's status. Otherwise the loops end when the
// reader (if any) would complete the last loop with this frame, or when curLoop = triggerLoop -
// GetLoopCount reaches 0: the element is hidden, curLoop and curTime are 0, the state NULL, FAILURE.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Loop : public behaviortree::Decorator {
 public:
  explicit Loop(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
