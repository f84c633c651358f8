#pragma once
// Loopframe: the paused branch over its child. FAILURE outside the paused states, ERROR without a
// child; without a frame limit (triggerLoopFrame 0 or absent) the child's status. Otherwise
// curLoopFrame = triggerLoopFrame - GetLoopFrameCount, and at 0 or less the element is hidden in
// state NULL (FAILURE).
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Loopframe : public behaviortree::Decorator {
 public:
  explicit Loopframe(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
