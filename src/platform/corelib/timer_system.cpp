/*
 * Keeps a list of timers, each with the clock time it is next due, and calls the named method when
 * FireTimers finds that time reached. The clock and the way a method is called are both
 * replaceable functions. Calls may change the list during a pass, so removal only marks an entry
 * and erasing waits until firing_ is back at zero.
 */
#include "platform/corelib/timer_system.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "platform/corelib/log.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::corelib {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void CallField(const value::Value& object, const std::string& method) {
  const value::Table* table = object.tablePointer();
  // A value that is not a table has no fields to search and ends in the logged error below.
  const value::Value function = table ? table->get(method) : value::Value();
  if (function.isAbsent()) {
    LogError("the timer's object has no method " + method);
    return;
  }
  value::Call(function, {object});
}

}  // namespace

ITimerSystem::ITimerSystem() : clock_(SteadySeconds), caller_(CallField) {}

void ITimerSystem::SetClock(Clock clock) {
  // An empty function would throw when GetTimevalue calls it.
  clock_ = clock ? std::move(clock) : Clock(SteadySeconds);
}

void ITimerSystem::SetMethodCaller(MethodCaller caller) {
  caller_ = caller ? std::move(caller) : MethodCaller(CallField);
}

// Gives a strong reference for as long as the caller keeps the value, or nil once a weakly held
// table is gone, which Live reads as dead.
value::Value ITimerSystem::Timer::Object() const {
  if (!weak) return object;
  auto table = weakObject.lock();
  return table ? value::Value(table) : value::Value();
}

// The pointer goes into timers_, so use it before anything is appended. Removed entries are
// skipped, so registering again after an unregister in the same pass appends a new timer.
ITimerSystem::Timer* ITimerSystem::Find(const value::Value& object, std::string_view method) {
  for (Timer& t : timers_)
    if (Live(t) && t.method == method && t.Object() == object) return &t;
  return nullptr;
}

bool ITimerSystem::RegisterTimer(const value::Value& object, double period, std::string method) {
  if (object.isNil() || method.empty()) {
    LogError("RegisterTimer: a timer needs an object and a method name");
    return false;
  }
  // A period of zero or below would never move the due time past now.
  if (!std::isfinite(period) || period <= 0) {
    LogError("RegisterTimer: the period of " + method + " must be a positive number of seconds");
    return false;
  }
  const double now = GetTimevalue();
  if (Timer* known = Find(object, method)) {
    known->period = period;
    known->due = now + period;
    return true;
  }
  Timer t;
  if (object.isTable()) {
    t.weak = true;
    t.weakObject = object.asTable();
  } else {
    t.object = object;
  }
  t.method = std::move(method);
  t.period = period;
  t.due = now + period;
  timers_.push_back(std::move(t));
  return true;
}

bool ITimerSystem::UnregisterTimer(const value::Value& object, std::string_view method) {
  Timer* known = Find(object, method);
  if (!known) return false;
  known->removed = true;
  // Erasing during a pass would shift the indexes FireTimers is using. The sweep also drops timers
  // whose table has died.
  if (firing_ == 0) std::erase_if(timers_, [this](const Timer& t) { return !Live(t); });
  return true;
}

std::size_t ITimerSystem::TimerCount() const {
  std::size_t count = 0;
  for (const Timer& t : timers_) count += Live(t) ? 1 : 0;
  return count;
}

void ITimerSystem::FireTimers() {
  const double now = GetTimevalue();
  // A count rather than a flag, because a called method may run FireTimers itself.
  ++firing_;
  // By index: a call may register timers (appended, due a period from now) or unregister them.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // With period 1, due 5 and now 7.5 it fires three times and is next due at 8. With now 20 it
    // stops after eight calls and is due at 21.
    for (int fired = 0; Live(timers_[i]) && timers_[i].due <= now; ++fired) {
      if (fired == kMaxCatchUp) {
        timers_[i].due = now + timers_[i].period;  // the rest of a stall is skipped
        break;
      }
      // Moved on before the call, so a method that registers itself again keeps the due time it
      // sets.
      timers_[i].due += timers_[i].period;
      // Copies, since the call may append a timer and reallocate the list; this one also keeps the
      // table alive meanwhile.
      const value::Value object = timers_[i].Object();
      const std::string method = timers_[i].method;
      try {
        caller_(object, method);
      } catch (const std::exception& e) {
        LogError("the timer " + method + " failed: " + e.what());
      }
    }
  }
  if (--firing_ == 0) std::erase_if(timers_, [this](const Timer& t) { return !Live(t); });
}

}  // namespace glimmora::corelib
