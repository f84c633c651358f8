/*
 * Lets the edge filter settle the element's state before the result is judged.
 */
#include "sticker/behavior/actions/trig.h"

#include "sticker/behavior/triggerfilter.h"

namespace glimmora::sticker {

using behaviortree::Status;

Status Trig::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  triggerfilter::onTrigger(element);
  // Tested after the filter, so a state it sets counts in this same tick.
  if (element.stateType != behdefined::stateType::NULL_STATE) return Status::SUCCESS;
  RewindReader(element);
  element.SetVisible(false);
  return Status::FAILURE;
}

}  // namespace glimmora::sticker
