/*
 * Cuts the system clock to whole seconds: 12.9 s reads as 12.
 */
#include "behaviortree/clock.h"

#include <chrono>

namespace glimmora::behaviortree {

std::int64_t WallClockSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace glimmora::behaviortree
