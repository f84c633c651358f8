/*
 * Keeps callbacks weakly in calling order, with strong references beside them when the list owns
 * them.
 */
#include "detection_sources/newframe_callbacks.h"
#include "detection_sources/detection_names.h"

#include <algorithm>

namespace glimmora::detection_sources {

void NewframeCallbacks::Add(const value::FunctionPtr& func) {
  if (!func) return;
  callbacks_.push_back(func);
  if (owning_) held_.push_back(func);
}

void NewframeCallbacks::Remove(const value::FunctionPtr& func) {
  // Expired entries are dropped along the way, as are repeated entries of the same function.
  std::erase_if(callbacks_, [&](const auto& weak) {
    const value::FunctionPtr held = weak.lock();
    return !held || held == func;
  });
  if (auto it = std::find(held_.begin(), held_.end(), func); it != held_.end()) held_.erase(it);
}

void NewframeCallbacks::Clear() {
  callbacks_.clear();
  held_.clear();
}

void NewframeCallbacks::CallAll() {
  // The copy keeps the loop valid when a callback changes the list; one removed meanwhile is still
  // called if it is alive.
  const auto callbacks = callbacks_;
  for (const auto& weak : callbacks)
    if (value::FunctionPtr func = weak.lock()) value::Call(value::Value(func), {});
  std::erase_if(callbacks_, [](const auto& weak) { return weak.expired(); });
}

}  // namespace glimmora::detection_sources
