#include "platform/corelib/timer_system.h"

#include <chrono>

namespace glimmora::corelib {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ITimerSystem::ITimerSystem() : clock_(SteadySeconds) {}

void ITimerSystem::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(SteadySeconds);
}

}  // namespace glimmora::corelib
