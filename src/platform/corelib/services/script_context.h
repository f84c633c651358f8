#pragma once
// The script's own context (what GetServiceContext answers on the script thread): the suspendable
// context running when it was taken, or the thread's own stack. Internal to the services system.
#include <atomic>
#include <memory>

#include "platform/corelib/services/answer_inbox.h"
#include "platform/corelib/services/service_context.h"
#include "platform/corelib/suspendable_context.h"

namespace glimmora::corelib {
class IServicesSystem;
}

namespace glimmora::corelib::detail {

class ScriptContext : public Context {
 public:
  // A context of the services system's script thread: a pause waits for as long as the system
  // allows, taking its answers through the inbox.
  ScriptContext(IServicesSystem& services, std::shared_ptr<AnswerInbox> inbox, SuspendableContext* fiber)
      : services_(services), inbox_(std::move(inbox)), fiber_(fiber) {}
  bool Pasue() override;
  void Resume() override;

 private:
  bool WaitInFiber(std::chrono::steady_clock::time_point deadline);
  bool WaitOnThread(std::chrono::steady_clock::time_point deadline);

  IServicesSystem& services_;
  std::shared_ptr<AnswerInbox> inbox_;
  SuspendableContext* fiber_;  // compared only: which context this is
  std::atomic<bool> resumed_{false};
};

}  // namespace glimmora::corelib::detail
