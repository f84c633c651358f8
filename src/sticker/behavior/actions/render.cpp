#include "sticker/behavior/actions/render.h"

#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

using behaviortree::Status;

Render::Render(const behaviortree::NodeArgs& args) : Action(args) {
  name = "Render";
}

Status Render::tick(behaviortree::Tick& tick) {
  TriggerElement* element = TriggerTarget(tick);
  if (!element) return Status::ERROR;
  element->Play();
  if (element->PlayMark) {
    element->AddEvent(behdefined::eventType::Play);
    element->PlayMark = false;
  }
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
