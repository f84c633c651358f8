#pragma once
// Trig: runs the edge filter (triggerfilter.onTrigger) on the element; an element left in state NULL is
// rewound, hidden and answers FAILURE, so nothing after it runs; otherwise SUCCESS.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Trig : public behaviortree::Action {
 public:
  explicit Trig(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
