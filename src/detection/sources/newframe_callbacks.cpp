/*
 * Keeps new-frame callbacks as weak references, with strong ones beside them when owning_ is set,
 * and calls those still alive.
 */
#include "detection/sources/newframe_callbacks.h"

#include <algorithm>

namespace glimmora::detection {

void NewframeCallbacks::Add(const core::FunctionPtr& func) {
  if (!func) return;
  callbacks_.push_back(func);
  if (owning_) held_.push_back(func);
}

void NewframeCallbacks::Remove(const core::FunctionPtr& func) {
  std::erase_if(callbacks_, [&](const auto& weak) {
    const core::FunctionPtr held = weak.lock();
    return !held || held == func;
  });
  if (auto it = std::find(held_.begin(), held_.end(), func); it != held_.end()) held_.erase(it);
}

void NewframeCallbacks::Clear() {
  callbacks_.clear();
  held_.clear();
}

void NewframeCallbacks::CallAll() {
  // A callback may add or remove callbacks while it runs, so the loop walks a copy; such changes
  // count from the next call.
  const auto callbacks = callbacks_;
  for (const auto& weak : callbacks)
    if (core::FunctionPtr func = weak.lock()) core::Call(core::Value(func), {});
  std::erase_if(callbacks_, [](const auto& weak) { return weak.expired(); });
}

}  // namespace glimmora::detection
