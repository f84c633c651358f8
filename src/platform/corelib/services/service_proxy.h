#pragma once
// ServiceProxy: what Create of the services system answers; the script side calls the operations of
// one service through it. Calls through one proxy run in the service in the order they were made,
// each with copies of its arguments, each to its end unless it suspends itself (a suspended call lets
// the later ones run). The reply of a call settles once the service has run it, and therefore every
// earlier call of this proxy; callers that do not need the result drop it, which does not wait.
#include <memory>
#include <string>
#include <string_view>

#include "platform/corelib/services/service_reply.h"
#include "platform/corelib/services/service_value.h"

namespace glimmora::corelib {

namespace detail {
struct ServiceInstance;
}

class ServiceProxy {
 public:
  explicit ServiceProxy(std::shared_ptr<detail::ServiceInstance> instance);
  ~ServiceProxy();
  ServiceProxy(const ServiceProxy&) = delete;
  ServiceProxy& operator=(const ServiceProxy&) = delete;

  // Queues a call of the operation. A service system that has stopped answers a failed reply (logged).
  ServiceReply Call(std::string_view operation, ServiceValues args = {});
  // The module name the service was created from.
  const std::string& ModuleName() const;

 private:
  std::shared_ptr<detail::ServiceInstance> instance_;
};

using ServiceProxyPtr = std::shared_ptr<ServiceProxy>;

}  // namespace glimmora::corelib
