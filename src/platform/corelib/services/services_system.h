#pragma once
// IServicesSystem: the worker services of one runtime (a service of the runtime context; tearing the
// runtime down stops and joins every service thread).
//
// - Modules are registered by their dotted module name ("tamrixutility.asynctexture.textureloadservice")
//   with a factory. Create makes a new instance of the module (state of its own) and answers its proxy.
// - Services run on a fixed set of service threads, started with the first Create. Each service is
//   kept on one thread for its whole life, so its calls run one after another; different services run
//   at the same time on different threads (a new service goes to the thread with the fewest).
// - The script side hands an agent (MakeAgent) to services; their answers wait in the inbox until the
//   script thread delivers them (DeliverAnswers, once per frame, and while a context waits), one at a
//   time and never inside another delivery.
// - Every wait has a time-out (SetWaitTimeout): a reply nobody settles, a suspended service call nobody
//   resumes, a suspended script context. Past it the waiter gets a logged error and an absent answer.
//
// Nothing here blocks on the script thread unless the caller asks for a result.
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/services/answer_inbox.h"
#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/service_log.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/service_proxy.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::corelib {

namespace detail {
class ServiceWorker;
struct ServiceSettings;
}  // namespace detail

class IServicesSystem {
 public:
  static constexpr std::chrono::milliseconds kDefaultWaitTimeout{10000};

  // Service threads write their log lines to the runtime's log, which outlives this service.
  explicit IServicesSystem(runtime::Runtime& runtime);
  ~IServicesSystem();
  IServicesSystem(const IServicesSystem&) = delete;
  IServicesSystem& operator=(const IServicesSystem&) = delete;

  // Registers the module under its name; a name registered before keeps its first factory (false).
  bool RegisterModule(std::string name, ServiceModuleFactory factory);
  bool HasModule(std::string_view name) const;
  // A new service of the module; null (logged) for a name no module is registered under, or once the
  // system has stopped.
  ServiceProxyPtr Create(std::string_view moduleName);

  // The number of service threads.
  int GetThreadCount() const { return threadCount_; }
  // Changes the number before the threads start (the first Create); false (logged) afterwards or for a
  // count below 1.
  bool SetThreadCount(int count);
  void SetWaitTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds GetWaitTimeout() const;

  // An agent whose answers go to the receiver (held weakly) on the script thread.
  AgentPtr MakeAgent(std::weak_ptr<IAnswerReceiver> receiver) const;
  // The inbox itself, for modules that hand work to the script thread (posted from their thread).
  const std::shared_ptr<AnswerInbox>& Inbox() const { return inbox_; }

  // Runs the answers waiting now, oldest first; answers how many ran. Inside a delivery it does
  // nothing (0): an answer never runs in the middle of another. A failing answer is logged.
  std::size_t DeliverAnswers();
  std::size_t PendingAnswers() const { return inbox_->Size(); }
  // Service calls queued or running now (a call suspended on someone else is not counted).
  std::size_t JobsInFlight() const { return inbox_->JobsInFlight(); }
  // No call in flight and no answer waiting: nothing more will come until someone calls a service.
  bool Idle() const { return JobsInFlight() == 0 && PendingAnswers() == 0; }
  // Blocks until an answer waits, nothing is in flight, or the deadline passes (without delivering).
  void WaitForAnswerOrIdle(std::chrono::steady_clock::time_point deadline) {
    inbox_->WaitForTaskOrIdle(deadline);
  }
  // For a script context suspended on the thread's own stack: waits until answers arrive or the
  // deadline passes and delivers them, also when the suspended operation is itself a delivery (it
  // is not running meanwhile). Answers whether any ran.
  bool DeliverWhileSuspended(std::chrono::steady_clock::time_point deadline);

  // Stops every service thread (queued calls are dropped and their replies fail); the destructor does
  // it too. Later Creates and calls fail.
  void Stop();

 private:
  void StartThreads();
  std::size_t RunAnswers();
  detail::ServiceWorker& LeastBusyWorker();

  std::map<std::string, ServiceModuleFactory, std::less<>> modules_;
  std::vector<std::shared_ptr<detail::ServiceWorker>> workers_;
  std::shared_ptr<AnswerInbox> inbox_ = std::make_shared<AnswerInbox>();
  ServiceLogWriter logWriter_;
  // Read by every worker, service and agent the system made (shared: they may outlive it).
  std::shared_ptr<detail::ServiceSettings> settings_;
  int threadCount_;
  bool delivering_ = false;
  bool stopped_ = false;
};

}  // namespace glimmora::corelib
