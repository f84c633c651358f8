#pragma once
// Render: plays the element's frame; the first frame after a start records the Play event.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Render : public behaviortree::Action {
 public:
  explicit Render(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
