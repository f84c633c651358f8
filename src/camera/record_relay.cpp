/*
 * Calls the start slots that are set, in the order of the enum, and for stop the MiniGame slot
 * alone.
 */
#include "camera/record_relay.h"

namespace glimmora::camera {

void RecordRelay::Start() const {
  for (const Slot& slot : slots_)
    if (slot.start) slot.start();
}

void RecordRelay::Stop() const {
  const Slot& game = slots_[static_cast<std::size_t>(RecordFeature::MiniGame)];
  if (game.stop) game.stop();
}

}  // namespace glimmora::camera
