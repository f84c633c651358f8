#pragma once
// Context: the context that runs the current operation, which may suspend itself and be resumed.
//
// - In a service, GetServiceContext answers the context of the running service call. Pasue suspends
//   that call; the service goes on with its next queued calls meanwhile, and a Resume from a later
//   operation (of this service or any other thread) lets the call continue after its Pasue.
// - On the script thread it answers the script's own context: the running suspendable context, or the
//   thread itself. Pasue inside a suspendable context pauses it (its driver resumes it frame by frame,
//   and it pauses again until a Resume came); on the thread's own stack Pasue delivers the answers
//   that arrive meanwhile, so an answer that resumes the context reaches it while it waits.
//
// A Resume that comes before the Pasue is kept: the Pasue then returns at once. No suspension is
// unbounded: past the service system's time-out Pasue logs an error and answers false.
#include <memory>

namespace glimmora::corelib {

class Context {
 public:
  virtual ~Context() = default;

  // The context running the current operation (see above); null on a thread that is neither a service
  // thread nor a script thread with a runtime current.
  static std::shared_ptr<Context> GetServiceContext();

  // Suspends the operation until Resume; true once resumed, false when it cannot suspend here (another
  // operation than the one the context was taken in) or waited past the time-out (both logged).
  virtual bool Pasue() = 0;
  // Lets the suspended operation continue. Any thread.
  virtual void Resume() = 0;
};

}  // namespace glimmora::corelib
