/*
 * Counts an element's start delay in ticks, keeping the count on the element.
 */
#include "sticker/behavior/actions/delay.h"

namespace glimmora::sticker {

using behaviortree::Status;

Status Delay::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  if (element.curTime == 0) element.AddEvent(behdefined::eventType::Begin);
  if (!element.triggerDelay) return Status::SUCCESS;
  element.curTime += 1;
  // With triggerDelay 2, curTime runs 1, 2, 3: two ticks fail and the third succeeds.
  return element.curTime > *element.triggerDelay ? Status::SUCCESS : Status::FAILURE;
}

}  // namespace glimmora::sticker
