#include "platform/corelib/services/service_agent.h"

#include <string>

namespace glimmora::corelib {

ServiceReply ServiceAgent::CallbackFunction(std::int64_t index, ServiceValues values) const {
  ServiceReply reply = ServiceReply::Pending("CallbackFunction " + std::to_string(index), timeout_);
  // The receiver is only ever locked on the script thread, so its last reference never drops here.
  const bool posted =
      inbox_->Post([receiver = receiver_, index, values = std::move(values), reply]() mutable {
        auto target = receiver.lock();
        if (!target) {
          reply.Fail();
          return;
        }
        try {
          reply.Settle(target->DeliverAnswer(index, std::move(values)));
        } catch (...) {
          reply.Fail();  // the delivery logs the error
          throw;
        }
      });
  if (!posted) reply.Fail();
  return reply;
}

}  // namespace glimmora::corelib
