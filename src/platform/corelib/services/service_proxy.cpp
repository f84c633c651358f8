/*
 * Turns an operation name and its arguments into a queued PendingCall and returns the reply that
 * the worker settles later.
 */
#include "platform/corelib/services/service_proxy.h"

#include "platform/corelib/services/service_log.h"
#include "platform/corelib/services/service_worker.h"

namespace glimmora::corelib {

ServiceProxy::ServiceProxy(std::shared_ptr<detail::ServiceInstance> instance)
    : instance_(std::move(instance)) {}

ServiceProxy::~ServiceProxy() = default;

const std::string& ServiceProxy::ModuleName() const {
  return instance_->moduleName;
}

ServiceReply ServiceProxy::Call(std::string_view operation, ServiceValues args) {
  auto call = std::make_shared<detail::PendingCall>();
  call->instance = instance_;
  call->operation = std::string(operation);
  call->args = std::move(args);
  // What() reads the instance and the operation, so both must be set before this.
  call->reply = ServiceReply::Pending(call->What(), instance_->settings->Timeout());
  // Copied before the call moves into the queue; both copies share one outcome.
  ServiceReply reply = call->reply;
  if (!instance_->worker->Enqueue(std::move(call))) {
    ServiceLogError("IServicesSystem: the services have stopped; " + instance_->moduleName + "." +
                    std::string(operation) + " is not run");
    // No worker will settle a refused call, so it is failed here to release any waiter.
    reply.Fail();
  }
  return reply;
}

}  // namespace glimmora::corelib
