#include "platform/corelib/services/service_context.h"

#include <string>

#include "platform/corelib/services/script_context.h"
#include "platform/corelib/services/service_log.h"
#include "platform/corelib/services/service_worker.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {

std::shared_ptr<Context> Context::GetServiceContext() {
  if (detail::PendingCall* call = detail::ServiceWorker::CurrentCall()) return call->context;
  if (OnServiceThread()) return nullptr;
  runtime::Runtime* rt = runtime::CurrentOrNull();
  if (!rt) return nullptr;
  IServicesSystem& services = rt->Get<IServicesSystem>();
  return std::make_shared<detail::ScriptContext>(services, services.Inbox(), SuspendableContext::Current());
}

namespace detail {

bool ScriptContext::Pasue() {
  if (SuspendableContext::Current() != fiber_ || OnServiceThread()) {
    ServiceLogError("Context: Pasue outside the script context it was taken in");
    return false;
  }
  const auto timeout = services_.GetWaitTimeout();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (fiber_ ? WaitInFiber(deadline) : WaitOnThread(deadline)) return true;
  ServiceLogError("Context: the script context was not resumed within " + std::to_string(timeout.count()) +
                  " ms");
  return false;
}

bool ScriptContext::WaitInFiber(std::chrono::steady_clock::time_point deadline) {
  // The fiber's driver resumes it (frame by frame); the answers reach the script in between.
  while (!resumed_.exchange(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    SuspendableContext::Pause();
  }
  return true;
}

bool ScriptContext::WaitOnThread(std::chrono::steady_clock::time_point deadline) {
  while (!resumed_.exchange(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    services_.DeliverWhileSuspended(deadline);
  }
  return true;
}

void ScriptContext::Resume() {
  resumed_ = true;
  // From another thread than the script's: wake the script thread if it waits for answers.
  if (OnServiceThread() || runtime::CurrentOrNull() == nullptr) inbox_->Post([] {});
}

}  // namespace detail
}  // namespace glimmora::corelib
