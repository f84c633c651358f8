#pragma once
// The inside of the services system (not for callers): a service thread with its run queue, the
// services kept on it, the calls queued for them and the context of a running call.
//
// A call runs in a fiber of its own on its service's thread, so that it can suspend (Context Pasue)
// and let the thread run the next calls. The thread takes calls from one queue in the order they
// became runnable: new calls in the order they were made, suspended calls when they are resumed or
// their time-out passes. Fibers never change thread: a service stays on its thread for life.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/corelib/services/answer_inbox.h"
#include "platform/corelib/services/service_context.h"
#include "platform/corelib/services/service_log.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/service_reply.h"
#include "platform/corelib/suspendable_context.h"

namespace glimmora::corelib::detail {

class ServiceWorker;

// Settings shared by the system and everything it made (they may outlive it).
struct ServiceSettings {
  std::atomic<std::int64_t> timeoutMs{10000};
  std::chrono::milliseconds Timeout() const { return std::chrono::milliseconds(timeoutMs.load()); }
};

struct ServiceInstance {
  ServiceInstance(std::string name, std::unique_ptr<ServiceModule> m, std::shared_ptr<ServiceWorker> w,
                  std::shared_ptr<const ServiceSettings> s);
  ~ServiceInstance();
  std::string moduleName;
  std::unique_ptr<ServiceModule> module;
  std::shared_ptr<ServiceWorker> worker;
  std::shared_ptr<const ServiceSettings> settings;
};

class ServiceCallContext;

struct PendingCall {
  enum class State { Queued, Running, Suspended, Finished };
  std::shared_ptr<ServiceInstance> instance;
  std::string operation;
  ServiceValues args;
  ServiceReply reply;
  // Made when the call first runs; touched only on the service thread.
  std::unique_ptr<SuspendableContext> fiber;
  std::shared_ptr<ServiceCallContext> context;
  // Guarded by the worker's mutex.
  State state = State::Queued;
  bool resumeRequested = false;
  bool timedOut = false;
  std::chrono::steady_clock::time_point deadline{};

  std::string What() const { return instance->moduleName + "." + operation; }
};

// The context of one service call (what GetServiceContext answers inside it).
class ServiceCallContext : public Context {
 public:
  ServiceCallContext(const std::shared_ptr<PendingCall>& call, std::shared_ptr<ServiceWorker> worker)
      : call_(call), raw_(call.get()), worker_(std::move(worker)) {}
  bool Pasue() override;
  void Resume() override;

 private:
  std::weak_ptr<PendingCall> call_;
  const PendingCall* raw_;
  std::shared_ptr<ServiceWorker> worker_;
};

class ServiceWorker {
 public:
  // Fibers of service calls: room for decoders and parsers, committed only where touched.
  static constexpr std::size_t kCallStackSize = std::size_t{1} << 20;

  // The inbox counts the calls in flight on this thread (queued or running).
  ServiceWorker(const ServiceLogWriter* writer, std::shared_ptr<const ServiceSettings> settings,
                std::shared_ptr<AnswerInbox> inbox)
      : writer_(writer), settings_(std::move(settings)), inbox_(std::move(inbox)) {}
  ~ServiceWorker();

  void Start();
  // Stops and joins the thread; queued calls fail, suspended ones are unwound and fail.
  void Stop();
  // False once stopped.
  bool Enqueue(std::shared_ptr<PendingCall> call);

  // For the call contexts.
  void Resume(PendingCall& call);
  // Marks the running call suspended; false (consuming it) when a Resume came first.
  bool MarkSuspended(PendingCall& call);
  bool TakeTimedOut(PendingCall& call);

  // The call whose fiber runs on the calling thread, or null.
  static PendingCall* CurrentCall();

  std::atomic<int> services{0};

 private:
  void Loop();
  void RunOne(const std::shared_ptr<PendingCall>& call);
  void ExpireSuspended(std::chrono::steady_clock::time_point now);
  void WaitForWork(std::unique_lock<std::mutex>& lock);
  void DropEverything(std::unique_lock<std::mutex>& lock);

  const ServiceLogWriter* writer_;
  std::shared_ptr<const ServiceSettings> settings_;
  std::shared_ptr<AnswerInbox> inbox_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PendingCall>> runnable_;
  std::vector<std::shared_ptr<PendingCall>> suspended_;
  std::shared_ptr<PendingCall> running_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace glimmora::corelib::detail
