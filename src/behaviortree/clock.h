#pragma once
// The clock that timed nodes (Wait, MaxTime) read: a wall clock in whole seconds. A tree carries
// one (the system clock unless its owner sets another), so tests step time by hand.
#include <cstdint>
#include <functional>

namespace glimmora::behaviortree {

using Clock = std::function<std::int64_t()>;

// Whole seconds of the system's wall clock since the epoch.
std::int64_t WallClockSeconds();

}  // namespace glimmora::behaviortree
