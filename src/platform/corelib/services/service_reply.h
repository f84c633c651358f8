#pragma once
// ServiceReply: the outcome of one call made through a service proxy (or of one answer sent through
// an agent), settled by the thread that ran it. Copies share one outcome.
//
// Get waits for it the way the calling thread allows:
// - inside a suspendable context on the script thread, the context pauses until the outcome is there
//   (whoever drives the context resumes it, frame by frame, so the frame loop goes on meanwhile);
// - on the script thread's own stack, or on a service thread, the thread blocks until it is there.
// No wait is unbounded: past the reply's time-out Get logs an error and answers absent (empty).
// A call that failed (its operation raised an error, the service stopped before running it) answers
// absent too, so a waiter never hangs on a call that will not answer.
#include <chrono>
#include <memory>
#include <string>

#include "platform/corelib/services/service_value.h"

namespace glimmora::corelib {

class ServiceReply {
 public:
  // A reply that is settled already, absent and failed: for a call that could not be made.
  ServiceReply();
  // An unsettled reply; `what` names the call in messages ("module.Operation").
  static ServiceReply Pending(std::string what, std::chrono::milliseconds timeout);

  bool Ready() const;
  // Whether the call failed, timed out in a Get or was dropped.
  bool Failed() const;
  // The results, once there (see above); empty when absent.
  ServiceValues Get() const;
  // The first result, or absent.
  ServiceValue GetFirst() const;
  // Waits like Get and answers whether the outcome arrived (no message on a time-out).
  bool WaitFor(std::chrono::milliseconds timeout) const;

  // Settles the reply with results / as failed; the first settlement wins. Any thread.
  void Settle(ServiceValues values) const;
  void Fail() const;

 private:
  struct State;
  explicit ServiceReply(std::shared_ptr<State> state) : state_(std::move(state)) {}
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;
  std::shared_ptr<State> state_;
};

}  // namespace glimmora::corelib
