#include "sticker/behavior/actions/pause.h"

#include "sticker/behavior/trigger_target.h"

namespace glimmora::sticker {

using behaviortree::Status;
namespace state = behdefined::stateType;

Pause::Pause(const behaviortree::NodeArgs& args) : Action(args) {
  name = "Pause";
}

Status Pause::tick(behaviortree::Tick& tick) {
  TriggerElement* element = TriggerTarget(tick);
  if (!element) return Status::ERROR;
  switch (element->stateType) {
    case state::PausedInFirst:
      element->PauseInFirstFrame();
      break;
    case state::PausedInLast:
      element->PauseInLastFrame();
      break;
    case state::Paused:
      element->Pause();
      break;
    default:
      return Status::FAILURE;
  }
  if (element->PasueMark) {
    element->AddEvent(behdefined::eventType::Pause);
    element->PasueMark = false;
  }
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
