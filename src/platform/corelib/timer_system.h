#pragma once
// ITimerSystem: the core library's timer (a service of the runtime: Get<corelib::ITimerSystem>()).
// GetTimevalue answers the time in seconds on the runtime's clock: a steady clock unless the host
// hands one of its own (an offline render moves its clock by its frames, a test by hand), so that
// everything timed by the timer follows the host's frames.
//
// Timers call a method of an object by name once per period of that clock:
//
//   timer.RegisterTimer(agent, 1.0, "Ontime");   // agent:Ontime() about every second from now on
//   every host frame: timer.FireTimers();        // the host's frame loop fires what is due
//   timer.UnregisterTimer(agent, "Ontime");
//
// A timer fires once for every whole period that passed since it last fired, in registration order;
// a host that stalled is caught up by at most kMaxCatchUp calls and the rest of the gap is skipped. A
// table object is held weakly: a timer whose object is gone is dropped. A timer unregistered by a call
// that a timer made does not fire again, not even later in the same pass.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::corelib {

class ITimerSystem {
 public:
  using Clock = std::function<double()>;
  // Calls `method` of `object` with the object first; the default finds the method among a table's
  // fields (an engine object's operations need the engine layer's caller).
  using MethodCaller = std::function<void(const value::Value& object, const std::string& method)>;
  static constexpr int kMaxCatchUp = 8;

  ITimerSystem();

  // Seconds; only differences between readings mean anything.
  double GetTimevalue() const { return clock_(); }
  // The clock from now on; an empty one puts the steady clock back.
  void SetClock(Clock clock);

  // False, logged, for no object, no method name or a period that is not a positive number of
  // seconds. Registering the same object and method again takes the new period and counts from now.
  bool RegisterTimer(const value::Value& object, double period, std::string method);
  // False when no such timer is registered.
  bool UnregisterTimer(const value::Value& object, std::string_view method);
  // The live timers.
  std::size_t TimerCount() const;
  // Calls every timer that is due on the clock now; an error raised by one is logged and the others
  // still run.
  void FireTimers();
  // Null puts the default caller back.
  void SetMethodCaller(MethodCaller caller);

 private:
  struct Timer {
    value::Value object;  // a non-table object, held as it is
    std::weak_ptr<value::Table> weakObject;
    bool weak = false;
    std::string method;
    double period = 0;
    double due = 0;
    bool removed = false;
    value::Value Object() const;
  };
  Timer* Find(const value::Value& object, std::string_view method);
  bool Live(const Timer& t) const { return !t.removed && !t.Object().isNil(); }

  Clock clock_;
  MethodCaller caller_;
  std::vector<Timer> timers_;
  int firing_ = 0;  // passes running: while any does, the list only grows
};

}  // namespace glimmora::corelib
