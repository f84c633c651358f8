#include "platform/corelib/suspendable_context.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <utility>

#include "platform/corelib/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLIMMORA_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMMORA_FIBER_ASAN 1
#endif
#endif
#ifdef GLIMMORA_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace glimmora::corelib {

namespace ctx = boost::context;

struct SuspendableContext::Fiber {
  // The body's fiber while it is not running.
  ctx::fiber self;
  // Inside the body: where Pause and the end of the body go back to.
  ctx::fiber caller;
  // The stacks on both sides, for the address sanitizer's view of stack switches.
  ctx::stack_context stack{};
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
  void* fakeStack = nullptr;
};

namespace {

// The context whose body runs now on this thread (null on the thread's own stack). A context runs on
// the thread that resumes it, service threads (which have no runtime) included, so this is the
// thread's execution state, set by Resume for the time the body runs and put back when it returns.
thread_local SuspendableContext* runningNow = nullptr;

SuspendableContext*& RunningNow() {
  return runningNow;
}

// The guarded stack, remembering what it handed out.
struct RecordedStack {
  ctx::protected_fixedsize_stack inner;
  ctx::stack_context* out;
  ctx::stack_context allocate() {
    ctx::stack_context stack = inner.allocate();
    *out = stack;
    return stack;
  }
  void deallocate(ctx::stack_context& stack) noexcept {
#ifdef GLIMMORA_FIBER_ASAN
    // The address sanitizer still marks the frames that lived on this stack; pages mapped later at
    // these addresses (a JIT's code, another stack) would read as poisoned stack. Clear the marks
    // before the stack is unmapped.
    __asan_unpoison_memory_region(static_cast<char*>(stack.sp) - stack.size, stack.size);
#endif
    inner.deallocate(stack);
  }
};

// Tells the address sanitizer about a switch of stacks (nothing in other builds). Enter before
// the switch, with the stack that is going to run; Arrived right after, on the new stack.
#ifdef GLIMMORA_FIBER_ASAN
void Enter(void** fakeStack, const void* bottom, std::size_t size) {
  __sanitizer_start_switch_fiber(fakeStack, bottom, size);
}
void Arrived(void* fakeStack, const void** fromBottom, std::size_t* fromSize) {
  __sanitizer_finish_switch_fiber(fakeStack, fromBottom, fromSize);
}
#else
void Enter(void**, const void*, std::size_t) {}
void Arrived(void*, const void**, std::size_t*) {}
#endif

const void* Bottom(const ctx::stack_context& stack) {
  return static_cast<const char*>(stack.sp) - stack.size;
}

}  // namespace

SuspendableContext::SuspendableContext(std::function<void()> body, std::size_t stackSize)
    : body_(std::move(body)), fiber_(std::make_unique<Fiber>()) {
  RecordedStack stack{ctx::protected_fixedsize_stack(stackSize), &fiber_->stack};
  fiber_->self = ctx::fiber(std::allocator_arg, stack, [this](ctx::fiber&& caller) {
    Arrived(nullptr, &fiber_->callerBottom, &fiber_->callerSize);
    fiber_->caller = std::move(caller);
    try {
      if (body_) body_();
    } catch (const ctx::detail::forced_unwind&) {
      // Destroying an unfinished context unwinds its stack through here: let the unwind go on.
      Enter(nullptr, fiber_->callerBottom, fiber_->callerSize);
      throw;
    } catch (...) {
      error_ = std::current_exception();
    }
    finished_ = true;
    // This stack is done with: no fake stack to keep.
    Enter(nullptr, fiber_->callerBottom, fiber_->callerSize);
    return std::move(fiber_->caller);
  });
}

SuspendableContext::~SuspendableContext() {
  // Unwind a paused body while the context is still whole (its frames may refer to it).
  if (fiber_ && fiber_->self) {
    void* fake = nullptr;
    Enter(&fake, Bottom(fiber_->stack), fiber_->stack.size);
    { ctx::fiber unwind = std::move(fiber_->self); }
    Arrived(fake, nullptr, nullptr);
  }
}

bool SuspendableContext::Resume() {
  if (finished_) return false;
  if (running_) {
    LogError("SuspendableContext: a running context cannot be resumed again");
    return false;
  }
  SuspendableContext*& current = RunningNow();
  resumer_ = current;
  current = this;
  running_ = true;
  void* fake = nullptr;
  Enter(&fake, Bottom(fiber_->stack), fiber_->stack.size);
  fiber_->self = std::move(fiber_->self).resume();
  Arrived(fake, nullptr, nullptr);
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
  SuspendableContext* context = RunningNow();
  if (context == nullptr) return false;
  ++context->pauses_;
  Fiber& fiber = *context->fiber_;
  // Control goes back into the Resume that runs this context; the next Resume comes back here.
  Enter(&fiber.fakeStack, fiber.callerBottom, fiber.callerSize);
  try {
    fiber.caller = std::move(fiber.caller).resume();
  } catch (const ctx::detail::forced_unwind&) {
    Arrived(fiber.fakeStack, &fiber.callerBottom, &fiber.callerSize);
    throw;
  }
  // Resumed, perhaps from another stack than last time.
  Arrived(fiber.fakeStack, &fiber.callerBottom, &fiber.callerSize);
  return true;
}

SuspendableContext* SuspendableContext::Current() {
  return RunningNow();
}

}  // namespace glimmora::corelib
