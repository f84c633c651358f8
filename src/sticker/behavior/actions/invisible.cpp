#include "sticker/behavior/actions/invisible.h"

#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

using behaviortree::Status;

Invisible::Invisible(const behaviortree::NodeArgs& args) : Action(args) {
  name = "Invisible";
}

Status Invisible::tick(behaviortree::Tick& tick) {
  TriggerElement* element = TriggerTarget(tick);
  if (!element) return Status::ERROR;
  if (element->stateType != behdefined::stateType::Invisible) return Status::FAILURE;
  element->Hide();
  element->AddEvent(behdefined::eventType::Hide);
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
