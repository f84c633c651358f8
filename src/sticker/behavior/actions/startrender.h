#pragma once
// StartRender: takes a state change before the state branches run, so that a start resets the loop
// counts and rewinds the reader before its first frame is played. Nothing happens without a change,
// or with triggerStop false while the element is inside its loops (curLoop > 0) or loops without
// end. Otherwise the change is cleared and Playing marks Play, resets the loop count and rewinds the
// reader; the paused states mark Pause and reset the frame count; Invisible sets InvisibleMark.
#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

class StartRender : public TriggerNode<behaviortree::Action> {
 public:
  explicit StartRender(const behaviortree::NodeArgs& args = {}) : TriggerNode(args, "StartRender") {}

 protected:
  behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) override;
};

}  // namespace glimmora::sticker
