#pragma once
// Suspendable contexts: a piece of work that runs on the script thread in a fiber of its own
// (Boost.Context), so that it can stop in the middle and go on later. Resume runs the body until it
// pauses or ends; Pause, called from inside, hands control back to whoever resumed it. A package load
// runs in one: the pause hook of the bundle readers pauses it after every object, the host's next
// frame resumes it, and the frame loop keeps running in between.
//
// Contexts nest: a context resumed from inside another pauses back into that one. Everything stays
// on one thread; a context is never resumed from another thread. An error raised by the body ends the
// context and is raised again by the Resume that was running it. Destroying a context that has not
// ended unwinds its stack (the destructors of its frames run) without running the rest of the body.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace glimmora::corelib {

class SuspendableContext {
 public:
  // As large as a thread's own stack: pages are only committed when touched, and the deepest bundle
  // the decoder admits must fit even in unoptimised, instrumented builds.
  static constexpr std::size_t kDefaultStackSize = std::size_t{8} << 20;

  explicit SuspendableContext(std::function<void()> body, std::size_t stackSize = kDefaultStackSize);
  SuspendableContext(const SuspendableContext&) = delete;
  SuspendableContext& operator=(const SuspendableContext&) = delete;
  ~SuspendableContext();

  // Runs the body until it pauses or ends. True while the body has more to do; false once it ended
  // (also for every later call, which does nothing). Resuming the running context itself, or one
  // that is further up the chain of resumers, is refused with a logged error (false).
  bool Resume();
  bool Finished() const { return finished_; }
  bool Running() const { return running_; }
  // Pauses counted so far.
  std::size_t PauseCount() const { return pauses_; }

  // From inside a context: back to whoever resumed it; answers once resumed. Outside any context
  // there is nothing to give control back to: nothing happens and the answer is false.
  static bool Pause();
  // The context whose body is running now, or null on the thread's own stack.
  static SuspendableContext* Current();

 private:
  struct Fiber;
  std::function<void()> body_;
  std::unique_ptr<Fiber> fiber_;
  SuspendableContext* resumer_ = nullptr;
  std::exception_ptr error_;
  bool running_ = false;
  bool finished_ = false;
  std::size_t pauses_ = 0;
};

}  // namespace glimmora::corelib
