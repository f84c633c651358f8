#pragma once
// Invisible: hides the element in the Invisible state and records Hide; FAILURE in any other state.
#include "behaviortree/base_node.h"

namespace glimmora::sticker {

class Invisible : public behaviortree::Action {
 public:
  explicit Invisible(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

}  // namespace glimmora::sticker
