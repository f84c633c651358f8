#pragma once
// CallbackRegistry: the entry's registry of answer functions for worker services (what the global
// g_callbackhandle offers). One per runtime, a service of the runtime context; the camera entry and
// the render library both take it from the runtime they were made with.
//
// RegisterCallback stores a function under the next index (from 1; an index is never given twice,
// not even after its function has gone) and answers the agent under which services address the
// registry, with the index. The registry does not own its functions: it holds them weakly, so the
// registering object keeps its own reference for as long as answers may come, and a function whose
// owner let it go reads as an empty slot.
//
// CallbackFunction runs the function stored under the index with the values and answers its first
// result (no value when it gives none), or true when the slot is empty. Services call it through the
// agent; their answers are delivered on the script thread by the services system (DeliverAnswers).
#include <cstdint>
#include <map>
#include <memory>

#include "core/value_names.h"
#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::core {

class CallbackRegistry : public corelib::IAnswerReceiver,
                         public std::enable_shared_from_this<CallbackRegistry> {
 public:
  struct Registration {
    corelib::AgentPtr agent;
    std::int64_t index = 0;
  };

  explicit CallbackRegistry(runtime::Runtime& runtime);

  Registration RegisterCallback(const FunctionPtr& function);
  Values CallbackFunction(std::int64_t index, const Values& values);
  // Whether a live function stands under the index.
  bool Holds(std::int64_t index) { return Find(index) != nullptr; }

  // The agent of the registry (the entry's `_Agent` as services see it).
  const corelib::AgentPtr& Agent();
  // The index the next registration receives (`callbackindex`).
  std::int64_t NextIndex() const { return callbackindex_; }

  // An answer of a service, on the script thread: its values become the dynamic layer's, then
  // CallbackFunction runs; its result goes back to the service.
  corelib::ServiceValues DeliverAnswer(std::int64_t index, corelib::ServiceValues values) override;

 private:
  // The function under the index, or null (a slot that is empty now is forgotten).
  FunctionPtr Find(std::int64_t index);

  corelib::IServicesSystem& services_;
  std::map<std::int64_t, std::weak_ptr<const FunctionObject>> servicecallbacks_;
  std::int64_t callbackindex_ = 1;
  corelib::AgentPtr agent_;
};

}  // namespace glimmora::core
