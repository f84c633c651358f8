/*
 * Hides the element and records Hide again on each tick in the Invisible state, with no first-tick
 * mark.
 */
#include "sticker/behavior/actions/invisible.h"

namespace glimmora::sticker {

using behaviortree::Status;

Status Invisible::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  if (element.stateType != behdefined::stateType::Invisible) return Status::FAILURE;
  element.Hide();
  element.AddEvent(behdefined::eventType::Hide);
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
