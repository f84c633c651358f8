#pragma once
// Loopframe: the paused branch over its child. FAILURE outside the paused states, ERROR without a
// child; without a frame limit (triggerLoopFrame 0 or absent) the child's status. Otherwise
// curLoopFrame = triggerLoopFrame - GetLoopFrameCount, and at 0 or less the element is hidden in
// state NULL (FAILURE).
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Loopframe : public TriggerNode<behaviortree::Decorator> {
 public:
  explicit Loopframe(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Loopframe") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
