#include "sticker/behavior/actions/delay.h"

#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

using behaviortree::Status;

Delay::Delay(const behaviortree::NodeArgs& args) : Action(args) {
  name = "Delay";
}

Status Delay::tick(behaviortree::Tick& tick) {
  TriggerElement* element = TriggerTarget(tick);
  if (!element) return Status::ERROR;
  if (element->curTime == 0) element->AddEvent(behdefined::eventType::Begin);
  if (!element->triggerDelay) return Status::SUCCESS;
  element->curTime += 1;
  return element->curTime > *element->triggerDelay ? Status::SUCCESS : Status::FAILURE;
}

}  // namespace glimmora::sticker
