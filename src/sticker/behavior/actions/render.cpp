/*
 * Plays the element on each tick and turns the PlayMark left by StartRender into a single Play
 * event.
 */
#include "sticker/behavior/actions/render.h"

namespace glimmora::sticker {

using behaviortree::Status;

Status Render::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  element.Play();
  if (element.PlayMark) {
    element.AddEvent(behdefined::eventType::Play);
    element.PlayMark = false;
  }
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
