/*
 * Builds a frame trigger's event type, so frame 12 gives "AnimationTrigger_12".
 */
#include "blueprint_defined/bluedefined.h"

namespace glimmora::blueprint_defined::Event {

std::string FrameTrigger(std::int64_t frame) {
  return std::string(AnimationEvent::Trigger) + std::to_string(frame);
}

}  // namespace glimmora::blueprint_defined::Event
