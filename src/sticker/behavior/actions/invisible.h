#pragma once
// Invisible: hides the element in the Invisible state and records Hide; FAILURE in any other state.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Invisible : public TriggerNode<behaviortree::Action> {
 public:
  explicit Invisible(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Invisible") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
