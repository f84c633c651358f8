#pragma once
// ITimerSystem: the core library's timer (a service of the runtime: Get<corelib::ITimerSystem>()).
// GetTimevalue answers the time in seconds on the runtime's clock: a steady clock unless the host
// hands one of its own (an offline render moves its clock by its frames, a test by hand), so that
// everything timed by the timer follows the host's frames.
#include <functional>

namespace glimmora::corelib {

class ITimerSystem {
 public:
  using Clock = std::function<double()>;

  ITimerSystem();

  // Seconds; only differences between readings mean anything.
  double GetTimevalue() const { return clock_(); }
  // The clock from now on; an empty one puts the steady clock back.
  void SetClock(Clock clock);

 private:
  Clock clock_;
};

}  // namespace glimmora::corelib
