/*
 * Dead listeners are swept at each event, then the rest are locked one by one, so one released
 * midway is skipped.
 */
#include "engine/input/keyboard_delegate.h"

#include <algorithm>

namespace glimmora::engine {

void KeyboardDelegate::AddCallback(const value::FunctionPtr& callback) {
  if (callback) listeners_.push_back(callback);
}

void KeyboardDelegate::OnKeyboard(const value::Value& key, const value::Value& status) {
  std::erase_if(listeners_, [](const auto& l) { return l.expired(); });
  // A listener may add another while it runs, which would invalidate iteration over listeners_
  // itself; the newcomer first hears the next event.
  const auto snapshot = listeners_;
  for (const auto& weak : snapshot)
    if (auto f = weak.lock()) f->body({key, status});
}

}  // namespace glimmora::engine
