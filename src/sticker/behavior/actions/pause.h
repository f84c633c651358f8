#pragma once
// Pause: holds the element in its paused state (first frame, last frame or where it is); FAILURE
// in any other state. The first tick after a pause start records the Pause event.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Pause : public TriggerNode<behaviortree::Action> {
 public:
  explicit Pause(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Pause") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
