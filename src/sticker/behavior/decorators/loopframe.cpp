/*
 * Limits how many frames a paused element is held before it is hidden.
 */
#include "sticker/behavior/decorators/loopframe.h"

namespace glimmora::sticker {

using behaviortree::Status;
namespace state = behdefined::stateType;

Status Loopframe::TickOn(behaviortree::Tick& tick, TriggerElement& element) {
  if (!IsPausedState(element.stateType)) return Status::FAILURE;
  if (!child) return Status::ERROR;
  if (!element.triggerLoopFrame || *element.triggerLoopFrame == 0) return child->_execute(tick);
  // With triggerLoopFrame 10 and 9 frames counted, 1 is left and the child runs; at 10 the hold
  // ends.
  element.curLoopFrame = *element.triggerLoopFrame - static_cast<double>(element.GetLoopFrameCount());
  if (element.curLoopFrame > 0) return child->_execute(tick);
  // The count may have passed the limit, so a negative remainder becomes 0.
  element.curLoopFrame = 0;
  element.stateType = state::NULL_STATE;
  element.SetVisible(false);
  return Status::FAILURE;
}

}  // namespace glimmora::sticker
