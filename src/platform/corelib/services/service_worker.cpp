/*
 * Runs the calls of its services on one thread, each call in a fiber. Enqueue puts a call in
 * runnable_, Loop takes it out, and RunOne enters its fiber until the operation ends or pauses.
 * Pasue moves the call to suspended_, from where Resume or its deadline puts it back at the end of
 * the queue. mutex_ guards both lists and the call states, and is released while a fiber runs.
 * After Stop, Loop fails whatever is left before the thread ends.
 */
#include "platform/corelib/services/service_worker.h"

#include <algorithm>
#include <boost/context/fiber.hpp>
#include <exception>

namespace glimmora::corelib::detail {

namespace {
thread_local PendingCall* currentCall = nullptr;

// Lives on the thread's own stack around the entry into a fiber, so code in the fiber sees its own
// call, and the loop sees the previous value again afterwards.
class CurrentCallScope {
 public:
  explicit CurrentCallScope(PendingCall* call) : previous_(currentCall) { currentCall = call; }
  ~CurrentCallScope() { currentCall = previous_; }
  CurrentCallScope(const CurrentCallScope&) = delete;
  CurrentCallScope& operator=(const CurrentCallScope&) = delete;

 private:
  PendingCall* previous_;
};

// The body of a call's fiber: run the operation, settle the reply; an error fails it.
void RunBody(PendingCall& call) {
  try {
    call.reply.Settle(call.instance->module->Run(call.operation, call.args));
  } catch (const boost::context::detail::forced_unwind&) {
    throw;  // the fiber is being unwound (the service stopped while the call was suspended)
  } catch (const std::exception& e) {
    ServiceLogError("IServicesSystem: " + call.What() + " failed: " + e.what());
    call.reply.Fail();
  } catch (...) {
    ServiceLogError("IServicesSystem: " + call.What() + " failed");
    call.reply.Fail();
  }
}

}  // namespace

ServiceInstance::ServiceInstance(std::string name, std::unique_ptr<ServiceModule> m,
                                 std::shared_ptr<ServiceWorker> w, std::shared_ptr<const ServiceSettings> s)
    : moduleName(std::move(name)), module(std::move(m)), worker(std::move(w)), settings(std::move(s)) {
  // Uses the member, because the parameter w has already been moved from.
  ++worker->services;
}

ServiceInstance::~ServiceInstance() {
  --worker->services;
}

bool ServiceCallContext::Pasue() {
  PendingCall* call = ServiceWorker::CurrentCall();
  // The pointer comparison refuses a context kept from another call; expired() covers a new call
  // that happens to sit at the address of a finished one.
  if (call == nullptr || call != raw_ || call_.expired()) {
    ServiceLogError("Context: Pasue outside the service call the context belongs to");
    return false;
  }
  // The call is listed as suspended before its fiber pauses, so a Resume that arrives between the
  // two steps finds it and is not lost.
  if (!worker_->MarkSuspended(*call)) return true;  // resumed before it suspended
  SuspendableContext::Pause();                      // back to the service thread's loop
  if (worker_->TakeTimedOut(*call)) {
    ServiceLogError("Context: " + call->What() + " was not resumed within " +
                    std::to_string(call->instance->settings->Timeout().count()) + " ms");
    return false;
  }
  return true;
}

void ServiceCallContext::Resume() {
  // The context holds its call weakly, since the call owns the context; a Resume after the call is
  // gone does nothing.
  if (auto call = call_.lock()) worker_->Resume(*call);
}

ServiceWorker::~ServiceWorker() {
  Stop();
}

PendingCall* ServiceWorker::CurrentCall() {
  return currentCall;
}

void ServiceWorker::Start() {
  thread_ = std::thread([this] { Loop(); });
}

void ServiceWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool ServiceWorker::Enqueue(std::shared_ptr<PendingCall> call) {
  {
    std::lock_guard lock(mutex_);
    // Checked under the lock that also guards the push: a call is either refused here or is in the
    // queue when DropEverything empties it.
    if (stopping_) return false;
    // The inbox counts calls that are queued or running: entering runnable_ from outside or from
    // suspended_ adds one, suspending or finishing takes one off.
    inbox_->JobStarted();
    runnable_.push_back(std::move(call));
  }
  wake_.notify_one();
  return true;
}

void ServiceWorker::Resume(PendingCall& call) {
  std::unique_lock lock(mutex_);
  switch (call.state) {
    case PendingCall::State::Running:
      // A flag, not a count: two early Resumes let only one Pasue return at once.
      call.resumeRequested = true;  // it has not suspended yet: its Pasue returns at once
      return;
    case PendingCall::State::Suspended: {
      auto it =
          std::find_if(suspended_.begin(), suspended_.end(), [&](const auto& c) { return c.get() == &call; });
      if (it == suspended_.end()) return;
      call.state = PendingCall::State::Queued;
      inbox_->JobStarted();
      runnable_.push_back(std::move(*it));
      suspended_.erase(it);
      lock.unlock();
      wake_.notify_one();
      return;
    }
    default:
      return;  // already queued to continue, or finished
  }
}

bool ServiceWorker::MarkSuspended(PendingCall& call) {
  std::lock_guard lock(mutex_);
  if (call.resumeRequested) {
    call.resumeRequested = false;
    return false;
  }
  call.state = PendingCall::State::Suspended;
  call.deadline = std::chrono::steady_clock::now() + settings_->Timeout();
  // running_ supplies the owning pointer, as the caller has only a reference to the call.
  suspended_.push_back(running_);
  inbox_->JobEnded();  // it waits on someone else now
  return true;
}

bool ServiceWorker::TakeTimedOut(PendingCall& call) {
  std::lock_guard lock(mutex_);
  // Cleared as it is read, so a later Pasue of the same call does not report an old time-out.
  return std::exchange(call.timedOut, false);
}

// The caller holds mutex_. An expired call is queued like a resumed one; timedOut tells its Pasue
// to answer false.
void ServiceWorker::ExpireSuspended(std::chrono::steady_clock::time_point now) {
  for (auto it = suspended_.begin(); it != suspended_.end();) {
    if ((*it)->deadline > now) {
      ++it;
      continue;
    }
    (*it)->state = PendingCall::State::Queued;
    (*it)->timedOut = true;
    inbox_->JobStarted();
    runnable_.push_back(std::move(*it));
    it = suspended_.erase(it);
  }
}

void ServiceWorker::WaitForWork(std::unique_lock<std::mutex>& lock) {
  auto ready = [&] { return stopping_ || !runnable_.empty(); };
  if (suspended_.empty()) {
    wake_.wait(lock, ready);
    return;
  }
  auto earliest = std::min_element(suspended_.begin(), suspended_.end(),
                                   [](const auto& a, const auto& b) { return a->deadline < b->deadline; });
  // May return with nothing runnable. With deadlines 3 s and 7 s away it wakes after 3 s at the
  // latest, and Loop then expires the first call and waits for the second.
  wake_.wait_until(lock, (*earliest)->deadline, ready);
}

void ServiceWorker::Loop() {
  detail::ServiceThreadScope scope(writer_);
  std::unique_lock lock(mutex_);
  while (true) {
    ExpireSuspended(std::chrono::steady_clock::now());
    // Tested before the queue, so calls still waiting at a stop are failed, not run.
    if (stopping_) break;
    if (runnable_.empty()) {
      WaitForWork(lock);
      continue;
    }
    running_ = std::move(runnable_.front());
    runnable_.pop_front();
    running_->state = PendingCall::State::Running;
    std::shared_ptr<PendingCall> call = running_;
    lock.unlock();
    RunOne(call);
    lock.lock();
    running_.reset();
    // A call that suspended matches neither branch. Another thread may even have resumed it before
    // its fiber paused; its state is then Queued and it is already in runnable_, so pushing it
    // here would queue it twice.
    if (call->fiber->Finished()) {
      call->state = PendingCall::State::Finished;
      call->fiber.reset();  // its stack goes back now, on the thread it ran on
      inbox_->JobEnded();
    } else if (call->state == PendingCall::State::Running) {
      call->state = PendingCall::State::Queued;  // paused without its context: it yielded
      runnable_.push_back(call);
    }
    lock.unlock();
    // mutex_ is not recursive: a module destructor that called into this worker would deadlock if
    // the lock were held.
    call.reset();  // a finished call (and perhaps its service) is let go outside the lock
    lock.lock();
  }
  DropEverything(lock);
}

void ServiceWorker::RunOne(const std::shared_ptr<PendingCall>& call) {
  CurrentCallScope scope(call.get());
  if (!call->fiber) {
    call->context = std::make_shared<ServiceCallContext>(call, call->instance->worker);
    // The fiber belongs to the call, so a shared pointer captured in it would form a cycle and
    // keep the call alive.
    PendingCall* raw = call.get();
    call->fiber = std::make_unique<SuspendableContext>([raw] { RunBody(*raw); }, kCallStackSize);
  }
  try {
    call->fiber->Resume();
  } catch (const std::exception& e) {
    ServiceLogError("IServicesSystem: " + call->What() + " failed: " + e.what());
    call->reply.Fail();
  }
}

void ServiceWorker::DropEverything(std::unique_lock<std::mutex>& lock) {
  std::deque<std::shared_ptr<PendingCall>> dropped = std::exchange(runnable_, {});
  // Only queued calls still count as in flight; suspended ones were taken off in MarkSuspended.
  // Two queued and one suspended call give two JobEnded and three failed replies.
  for (std::size_t i = 0; i < dropped.size(); ++i) inbox_->JobEnded();
  for (auto& call : suspended_) dropped.push_back(std::move(call));
  suspended_.clear();
  // Unwinding runs destructors of the operation's locals, which may call Resume or Enqueue and
  // need the mutex.
  lock.unlock();
  // Unwind suspended fibers here, on the thread they ran on; their waiters get an absent answer.
  for (auto& call : dropped) {
    call->fiber.reset();
    // Has no effect on a reply that is already settled.
    call->reply.Fail();
  }
}

}  // namespace glimmora::corelib::detail
