#include "sticker/behavior/actions/trig.h"

#include "sticker/behavior/trigger_target.h"
#include "sticker/behavior/triggerfilter.h"

namespace glimmora::sticker {

using behaviortree::Status;

Trig::Trig(const behaviortree::NodeArgs& args) : Action(args) {
  name = "Trig";
}

Status Trig::tick(behaviortree::Tick& tick) {
  TriggerElement* element = TriggerTarget(tick);
  if (!element) return Status::ERROR;
  triggerfilter::onTrigger(*element);
  if (element->stateType != behdefined::stateType::NULL_STATE) return Status::SUCCESS;
  RewindReader(*element);
  element->SetVisible(false);
  return Status::FAILURE;
}

}  // namespace glimmora::sticker
