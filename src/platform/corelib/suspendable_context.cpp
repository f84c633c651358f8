#include "platform/corelib/suspendable_context.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <utility>

#include "platform/corelib/log.h"

namespace glimmora::corelib {

namespace ctx = boost::context;

struct SuspendableContext::Fiber {
  // The body's fiber while it is not running.
  ctx::fiber self;
  // Inside the body: where Pause and the end of the body go back to.
  ctx::fiber caller;
};

namespace {
thread_local SuspendableContext* current = nullptr;
}  // namespace

SuspendableContext::SuspendableContext(std::function<void()> body, std::size_t stackSize)
    : body_(std::move(body)), fiber_(std::make_unique<Fiber>()) {
  fiber_->self = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(stackSize), [this](ctx::fiber&& caller) {
    fiber_->caller = std::move(caller);
    try {
      if (body_) body_();
    } catch (const ctx::detail::forced_unwind&) {
      // Destroying an unfinished context unwinds its stack through here: let the unwind go on.
      throw;
    } catch (...) {
      error_ = std::current_exception();
    }
    finished_ = true;
    return std::move(fiber_->caller);
  });
}

SuspendableContext::~SuspendableContext() {
  // Unwind a paused body while the context is still whole (its frames may refer to it).
  if (fiber_ && fiber_->self) {
    ctx::fiber unwind = std::move(fiber_->self);
  }
}

bool SuspendableContext::Resume() {
  if (finished_) return false;
  if (running_) {
    ILogSystem::Instance().Error("SuspendableContext: a running context cannot be resumed again");
    return false;
  }
  resumer_ = current;
  current = this;
  running_ = true;
  fiber_->self = std::move(fiber_->self).resume();
  running_ = false;
  current = resumer_;
  resumer_ = nullptr;
  if (error_) {
    std::exception_ptr error = std::exchange(error_, nullptr);
    std::rethrow_exception(error);
  }
  return !finished_;
}

bool SuspendableContext::Pause() {
  SuspendableContext* context = current;
  if (context == nullptr) return false;
  ++context->pauses_;
  // Control goes back into the Resume that runs this context; the next Resume comes back here.
  context->fiber_->caller = std::move(context->fiber_->caller).resume();
  return true;
}

SuspendableContext* SuspendableContext::Current() { return current; }

}  // namespace glimmora::corelib
