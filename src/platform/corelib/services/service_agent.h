#pragma once
// ServiceAgent: the handle under which a service addresses the script side. The script side makes
// one for a receiver (the callback registry of the entry) and hands it to services as an ordinary
// argument; a service answers with agent->CallbackFunction(index, values...).
//
// The answer is not run on the service's thread: it is posted to the runtime's answer inbox and run
// on the script thread at the next delivery, one answer at a time and never in the middle of another
// script operation. The receiver is held weakly: answers that arrive after it has gone are dropped.
#include <cstdint>
#include <memory>

#include "platform/corelib/services/answer_inbox.h"
#include "platform/corelib/services/service_reply.h"
#include "platform/corelib/services/service_value.h"

namespace glimmora::corelib {

// What an agent's answers are delivered to, on the script thread.
class IAnswerReceiver {
 public:
  virtual ~IAnswerReceiver() = default;
  // Runs the answer registered under the index with the values and gives back its result.
  virtual ServiceValues DeliverAnswer(std::int64_t index, ServiceValues values) = 0;
};

class ServiceAgent {
 public:
  ServiceAgent(std::shared_ptr<AnswerInbox> inbox, std::weak_ptr<IAnswerReceiver> receiver,
               std::chrono::milliseconds timeout)
      : inbox_(std::move(inbox)), receiver_(std::move(receiver)), timeout_(timeout) {}

  // Posts the answer; any thread. The reply settles with the receiver's result once the script thread
  // has run it (absent and failed when the receiver is gone or the runtime is going away). A service
  // need not wait for it.
  ServiceReply CallbackFunction(std::int64_t index, ServiceValues values) const;

 private:
  std::shared_ptr<AnswerInbox> inbox_;
  std::weak_ptr<IAnswerReceiver> receiver_;
  std::chrono::milliseconds timeout_;
};

}  // namespace glimmora::corelib
