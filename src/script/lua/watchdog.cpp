#include "script/lua/watchdog.h"

#include <algorithm>
#include <utility>

namespace glimmora::script::lua {
namespace {

// A tick is an eighth of the shortest deadline, between 1 ms and 50 ms: a call is stopped at most a
// tick after its deadline.
std::chrono::microseconds TickOf(const CallDeadlines& deadlines) {
  const auto shortest = std::min({deadlines.load, deadlines.initialize, deadlines.update, deadlines.host});
  const auto tick = std::chrono::duration_cast<std::chrono::microseconds>(shortest) / 8;
  return std::clamp<std::chrono::microseconds>(tick, std::chrono::milliseconds(1),
                                               std::chrono::milliseconds(50));
}

// Time inside the runtime's own functions counts this share.
constexpr std::int64_t kRuntimeShare = 8;

}  // namespace

Watchdog::Watchdog(const CallDeadlines& deadlines, std::function<void(std::uint64_t call)> stop)
    : deadlines_(deadlines), stop_(std::move(stop)), tick_(TickOf(deadlines)) {
  thread_ = std::thread([this] { Watch(); });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

clockid_t Watchdog::ThisThreadClock() {
  clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) clock = CLOCK_THREAD_CPUTIME_ID;
  return clock;
}

std::int64_t Watchdog::CallThreadTime() const {
  timespec now{};
  if (clock_gettime(clock_.load(std::memory_order_relaxed), &now) != 0) return -1;
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void Watchdog::Watch() {
  std::uint64_t seen = 0;    // the armed word the last tick saw
  std::int64_t last = 0;     // the calling thread's CPU time then
  std::int64_t charged = 0;  // what the call has spent since the watchdog first saw it
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, tick_, [this] { return closing_; })) {
    const std::uint64_t word = armed_.load(std::memory_order_acquire);
    if (word == 0) {
      seen = 0;
      continue;
    }
    const std::int64_t now = CallThreadTime();
    if (word != seen) {  // a call that began since the last tick: counted from here
      seen = word;
      last = now;
      charged = 0;
      continue;
    }
    if (now >= 0 && last >= 0) {
      const std::int64_t spent = now - last;
      charged += inRuntime_.load(std::memory_order_relaxed) ? spent / kRuntimeShare : spent;
    }
    last = now;
    const auto kind = static_cast<CallKind>(word & ((1u << kKindBits) - 1));
    const std::int64_t deadline = std::chrono::nanoseconds(deadlines_.Of(kind)).count();
    if (charged >= deadline) stop_(word >> kKindBits);
  }
}

}  // namespace glimmora::script::lua
