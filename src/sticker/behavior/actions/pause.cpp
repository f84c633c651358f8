/*
 * Gives each paused state its own hold call on the element, repeated on every tick that gets here.
 */
#include "sticker/behavior/actions/pause.h"

namespace glimmora::sticker {

using behaviortree::Status;
namespace state = behdefined::stateType;

Status Pause::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  switch (element.stateType) {
    case state::PausedInFirst:
      element.PauseInFirstFrame();
      break;
    case state::PausedInLast:
      element.PauseInLastFrame();
      break;
    case state::Paused:
      element.Pause();
      break;
    default:
      return Status::FAILURE;
  }
  // StartRender raises this mark when it takes a change to a paused state; clearing it keeps later
  // ticks from recording Pause again.
  if (element.PasueMark) {
    element.AddEvent(behdefined::eventType::Pause);
    element.PasueMark = false;
  }
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
