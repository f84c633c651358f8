/*
 * Builds a frame's event name: frame 12 gives AnimationEvent::Trigger followed by "12".
 */
#include "blueprint/defined/bluedefined.h"

namespace glimmora::blueprint::defined::Event {

std::string FrameTrigger(std::int64_t frame) {
  return std::string(AnimationEvent::Trigger) + std::to_string(frame);
}

}  // namespace glimmora::blueprint::defined::Event
