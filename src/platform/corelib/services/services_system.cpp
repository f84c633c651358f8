/*
 * Keeps a table of module factories and turns them into services that run on a small pool of
 * worker threads. Create looks up the factory, builds the module on the calling thread, then binds
 * it to one worker and wraps it in a proxy. Answers travel back through the shared inbox, which
 * both delivery methods drain through RunAnswers. The delivering_ flag keeps DeliverAnswers from
 * nesting, while stopped_ makes shutdown one-way.
 */
#include "platform/corelib/services/services_system.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "platform/corelib/services/service_worker.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {

namespace {

// Leaves one core for other threads and stays within 1 to 4: 4 cores give 3 and 16 give 4. An
// unknown count, reported as 0, gives 1 without the unsigned subtraction wrapping.
int DefaultThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
}

}  // namespace

IServicesSystem::IServicesSystem(runtime::Runtime& runtime)
    : logWriter_([log = &runtime.Get<ILogSystem>()](LogLevel level, std::string_view text) {
        log->Write(level, text);
      }),
      settings_(std::make_shared<detail::ServiceSettings>()),
      threadCount_(DefaultThreadCount()) {
  settings_->timeoutMs = kDefaultWaitTimeout.count();
}

IServicesSystem::~IServicesSystem() {
  Stop();
}

void IServicesSystem::Stop() {
  // The destructor stops again after an explicit Stop, so a second call must do nothing.
  if (stopped_) return;
  stopped_ = true;
  // Answers nobody will deliver are dropped here, on the script thread, before the threads end.
  inbox_->Close();
  for (auto& worker : workers_) worker->Stop();
}

bool IServicesSystem::RegisterModule(std::string name, ServiceModuleFactory factory) {
  if (!factory) {
    ServiceLogError("IServicesSystem: the module " + name + " has no factory");
    return false;
  }
  return modules_.try_emplace(std::move(name), std::move(factory)).second;
}

bool IServicesSystem::HasModule(std::string_view name) const {
  return modules_.find(name) != modules_.end();
}

bool IServicesSystem::SetThreadCount(int count) {
  if (count < 1 || !workers_.empty()) {
    ServiceLogError("IServicesSystem: the thread count " + std::to_string(count) +
                    (count < 1 ? " is below 1" : " cannot change once the service threads run"));
    return false;
  }
  threadCount_ = count;
  return true;
}

void IServicesSystem::SetWaitTimeout(std::chrono::milliseconds timeout) {
  settings_->timeoutMs = timeout.count();
}

std::chrono::milliseconds IServicesSystem::GetWaitTimeout() const {
  return settings_->Timeout();
}

void IServicesSystem::StartThreads() {
  for (int i = 0; i < threadCount_; ++i) {
    auto worker = std::make_shared<detail::ServiceWorker>(&logWriter_, settings_, inbox_);
    worker->Start();
    workers_.push_back(std::move(worker));
  }
}

detail::ServiceWorker& IServicesSystem::LeastBusyWorker() {
  // Both ways of setting threadCount_ keep it at 1 or more, so the list is not empty when
  // min_element's result is dereferenced.
  if (workers_.empty()) StartThreads();
  // Ties go to the earliest worker: loads of 2, 1, 1 pick the second.
  auto it = std::min_element(workers_.begin(), workers_.end(),
                             [](const auto& a, const auto& b) { return a->services < b->services; });
  return **it;
}

ServiceProxyPtr IServicesSystem::Create(std::string_view moduleName) {
  auto it = modules_.find(moduleName);
  if (it == modules_.end()) {
    ServiceLogError("IServicesSystem: no service module is named " + std::string(moduleName));
    return nullptr;
  }
  if (stopped_) {
    ServiceLogError("IServicesSystem: the services have stopped; " + std::string(moduleName) +
                    " is not made");
    return nullptr;
  }
  std::unique_ptr<ServiceModule> module;
  try {
    module = it->second();
  } catch (const std::exception& e) {
    ServiceLogError("IServicesSystem: making " + std::string(moduleName) + " failed: " + e.what());
  }
  // Reached with null both when the factory threw and when it returned nothing. No worker has been
  // chosen yet, so a failed first Create starts no threads.
  if (!module) return nullptr;
  detail::ServiceWorker& worker = LeastBusyWorker();
  // The instance needs the owning pointer, not the reference, so it is found again by address.
  auto shared =
      std::find_if(workers_.begin(), workers_.end(), [&](const auto& w) { return w.get() == &worker; });
  return std::make_shared<ServiceProxy>(
      std::make_shared<detail::ServiceInstance>(it->first, std::move(module), *shared, settings_));
}

AgentPtr IServicesSystem::MakeAgent(std::weak_ptr<IAnswerReceiver> receiver) const {
  // The time-out is read here, at the call, so set it before making the agent.
  return std::make_shared<const ServiceAgent>(inbox_, std::move(receiver), settings_->Timeout());
}

std::size_t IServicesSystem::RunAnswers() {
  std::size_t ran = 0;
  for (auto& task : inbox_->TakeAll()) {
    try {
      task();
    } catch (const std::exception& e) {
      ServiceLogError(std::string("IServicesSystem: an answer failed: ") + e.what());
    } catch (...) {
      ServiceLogError("IServicesSystem: an answer failed");
    }
    // Failed answers count too.
    ++ran;
  }
  return ran;
}

std::size_t IServicesSystem::DeliverAnswers() {
  if (delivering_) return 0;
  delivering_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  return RunAnswers();
}

bool IServicesSystem::DeliverWhileSuspended(std::chrono::steady_clock::time_point deadline) {
  // The wait comes before the flag is touched, so a time-out leaves the delivery state as it was.
  if (!inbox_->WaitUntil(deadline)) return false;
  // Remembers whether a delivery was already under way. Resetting to false instead would let
  // DeliverAnswers nest inside the outer delivery once this returns.
  const bool outer = std::exchange(delivering_, true);
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{delivering_, outer};
  return RunAnswers() > 0;
}

}  // namespace glimmora::corelib
