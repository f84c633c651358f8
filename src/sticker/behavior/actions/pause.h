#pragma once
// Pause: holds the element in its paused state (first frame, last frame or where it is); FAILURE
// in any other state. The first tick after a pause start records the Pause event.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Pause : public behaviortree::Action {
 public:
  explicit Pause(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
