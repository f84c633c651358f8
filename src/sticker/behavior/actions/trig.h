#pragma once
// Trig: runs the edge filter (triggerfilter.onTrigger) on the element; an element left in state NULL is
// rewound, hidden and answers FAILURE, so nothing after it runs; otherwise SUCCESS.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Trig : public TriggerNode<behaviortree::Action> {
 public:
  explicit Trig(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Trig") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
