/*
 * Holds the outcome of a call in a State that all copies of a reply share. The settling thread
 * writes it once under the mutex and then notifies. Waiters either block on the condition variable
 * or, in a suspendable context off the service threads, poll Ready between pauses. Get adds the
 * reply's own time-out, the error line and the empty answer.
 */
#include "platform/corelib/services/service_reply.h"

#include <condition_variable>
#include <mutex>

#include "platform/corelib/services/service_log.h"
#include "platform/corelib/suspendable_context.h"

namespace glimmora::corelib {

// what and timeout are written before the state is shared, so Get reads them without the lock; the
// mutex guards ready, failed and values.
struct ServiceReply::State {
  std::string what;
  std::chrono::milliseconds timeout{0};
  mutable std::mutex mutex;
  std::condition_variable settled;
  bool ready = false;
  bool failed = false;
  ServiceValues values;
};

ServiceReply::ServiceReply() : state_(std::make_shared<State>()) {
  state_->ready = true;
  state_->failed = true;
}

ServiceReply ServiceReply::Pending(std::string what, std::chrono::milliseconds timeout) {
  auto state = std::make_shared<State>();
  state->what = std::move(what);
  state->timeout = timeout;
  return ServiceReply(std::move(state));
}

bool ServiceReply::Ready() const {
  std::lock_guard lock(state_->mutex);
  return state_->ready;
}

bool ServiceReply::Failed() const {
  std::lock_guard lock(state_->mutex);
  return state_->failed;
}

void ServiceReply::Settle(ServiceValues values) const {
  {
    std::lock_guard lock(state_->mutex);
    // Results that come after a Fail are dropped here, so values stays empty.
    if (state_->ready) return;
    state_->values = std::move(values);
    state_->ready = true;
  }
  state_->settled.notify_all();
}

void ServiceReply::Fail() const {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->ready) return;
    state_->ready = true;
    state_->failed = true;
  }
  state_->settled.notify_all();
}

bool ServiceReply::WaitUntil(std::chrono::steady_clock::time_point deadline) const {
  // A suspendable context on the script thread pauses (its driver resumes it each frame); a service
  // call's own context is a worker fiber that nobody but its worker resumes, so a worker blocks.
  if (SuspendableContext::Current() != nullptr && !OnServiceThread()) {
    // The mutex is held only inside Ready, not across Pause, so the settling thread can get in. An
    // outcome that is already there counts even when the deadline has passed.
    while (!Ready()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      SuspendableContext::Pause();
    }
    return true;
  }
  std::unique_lock lock(state_->mutex);
  return state_->settled.wait_until(lock, deadline, [&] { return state_->ready; });
}

bool ServiceReply::WaitFor(std::chrono::milliseconds timeout) const {
  return WaitUntil(std::chrono::steady_clock::now() + timeout);
}

ServiceValues ServiceReply::Get() const {
  if (!WaitUntil(std::chrono::steady_clock::now() + state_->timeout)) {
    ServiceLogError(state_->what + ": no answer within " + std::to_string(state_->timeout.count()) + " ms");
    std::lock_guard lock(state_->mutex);
    if (!state_->ready) state_->failed = true;  // the late outcome is still kept for Ready
    return {};
  }
  std::lock_guard lock(state_->mutex);
  // A copy, so a later Get finds the same values again.
  return state_->values;
}

ServiceValue ServiceReply::GetFirst() const {
  ServiceValues values = Get();
  return values.empty() ? ServiceValue() : std::move(values.front());
}

}  // namespace glimmora::corelib
