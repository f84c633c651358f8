#pragma once
// Render: plays the element's frame; the first frame after a start records the Play event.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class Render : public TriggerNode<behaviortree::Action> {
 public:
  explicit Render(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "Render") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
