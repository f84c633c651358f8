#include "core/services/callback_registry.h"

#include "core/services/service_values.h"
#include "runtime/runtime.h"

namespace glimmora::core {

// The services system is made first, so it outlives the registry and the agent's inbox stays served.
CallbackRegistry::CallbackRegistry(runtime::Runtime& runtime)
    : services_(runtime.Get<corelib::IServicesSystem>()) {}

const corelib::AgentPtr& CallbackRegistry::Agent() {
  if (!agent_) agent_ = services_.MakeAgent(weak_from_this());
  return agent_;
}

CallbackRegistry::Registration CallbackRegistry::RegisterCallback(const FunctionPtr& function) {
  const std::int64_t index = callbackindex_++;
  if (function) servicecallbacks_[index] = function;
  return {Agent(), index};
}

FunctionPtr CallbackRegistry::Find(std::int64_t index) {
  auto it = servicecallbacks_.find(index);
  if (it == servicecallbacks_.end()) return nullptr;
  FunctionPtr function = it->second.lock();
  if (!function) servicecallbacks_.erase(it);
  return function;
}

Values CallbackRegistry::CallbackFunction(std::int64_t index, const Values& values) {
  FunctionPtr function = Find(index);
  if (!function) return {Bool(true)};
  Values results = function->body(values);
  if (results.size() > 1) results.resize(1);
  return results;
}

corelib::ServiceValues CallbackRegistry::DeliverAnswer(std::int64_t index, corelib::ServiceValues values) {
  // An empty slot answers true without turning payloads into engine objects nobody takes.
  if (!Find(index)) return {corelib::ServiceValue::boolean(true)};
  return ToServiceValues(CallbackFunction(index, ToValues(values)));
}

}  // namespace glimmora::core
