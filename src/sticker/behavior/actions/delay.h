#pragma once
// Delay: holds the start back by triggerDelay ticks. Records Begin when curTime is 0; without a delay
// SUCCESS (curTime stays 0); otherwise curTime grows by one and the node succeeds once it exceeds
// the delay.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Delay : public TriggerNode<behaviortree::Action> {
 public:
  explicit Delay(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Delay") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
