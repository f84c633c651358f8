#pragma once
// Delay: holds the start back by triggerDelay ticks. Records Begin when curTime is 0; without a delay
// SUCCESS (curTime stays 0); otherwise curTime grows by one and the node succeeds once it exceeds
// the delay.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Delay : public behaviortree::Action {
 public:
  explicit Delay(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
