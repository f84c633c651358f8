#pragma once
// The watchdog of a script host: one timer thread that bounds each call from the runtime by the
// deadline of its kind, so that script code runs with no hook at all. The thread that calls into the
// scripts only arms a call (a number and its kind, one store) and disarms it (one store); it never
// reads a clock. At each tick the watchdog reads the call's number: while the same call stays armed,
// it adds up the CPU time the calling thread spent since the last tick (an eighth of it while that
// thread is inside the runtime's own functions), and once that passes the deadline it asks the host
// to stop the call, again at every tick until the call ends.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

#include "script/script_limits.h"

namespace glimmora::script::lua {

class Watchdog {
 public:
  // `stop` runs on the watchdog's thread with the number of the call that passed its deadline.
  Watchdog(const CallDeadlines& deadlines, std::function<void(std::uint64_t call)> stop);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // On the thread that calls into the scripts: a call from the runtime starts (answers its number,
  // never 0) and ends. Each thread asks for its clock once (a thread made later gets its own, even
  // where it reuses an ended thread's place), so arming reads no clock and makes no call.
  std::uint64_t Arm(CallKind kind) {
    static thread_local const clockid_t threadClock = ThisThreadClock();
    // Written only when another thread calls: the usual call leaves the watchdog's line as it is.
    if (clock_.load(std::memory_order_relaxed) != threadClock)
      clock_.store(threadClock, std::memory_order_relaxed);
    const std::uint64_t call = ++calls_;
    armed_.store(call << kKindBits | static_cast<std::uint64_t>(kind), std::memory_order_release);
    return call;
  }
  void Disarm() { armed_.store(0, std::memory_order_release); }
  // Where that thread is: inside the runtime's own functions, or in script code. Answers what it was.
  bool SetInRuntime(bool inRuntime) {
    const bool was = inRuntime_.load(std::memory_order_relaxed);
    inRuntime_.store(inRuntime, std::memory_order_relaxed);
    return was;
  }

  // The number of the call armed now, 0 when none (for the stop, on the watchdog's thread).
  std::uint64_t ArmedCall() const { return armed_.load(std::memory_order_seq_cst) >> kKindBits; }
  std::chrono::microseconds tick() const { return tick_; }

 private:
  static constexpr int kKindBits = 2;
  static clockid_t ThisThreadClock();
  void Watch();
  // The CPU time of the armed call's thread, in nanoseconds; -1 when it cannot be read.
  std::int64_t CallThreadTime() const;

  const CallDeadlines deadlines_;
  const std::function<void(std::uint64_t)> stop_;
  const std::chrono::microseconds tick_;

  // The armed call: its number above the kind's bits, 0 when none.
  std::atomic<std::uint64_t> armed_{0};
  std::atomic<bool> inRuntime_{false};
  std::atomic<clockid_t> clock_{CLOCK_THREAD_CPUTIME_ID};
  // On the calling thread only.
  std::uint64_t calls_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace glimmora::script::lua
