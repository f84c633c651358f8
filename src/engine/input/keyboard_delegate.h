#pragma once
// KeyboardDelegate: fans the keyboard events that the framework hands to an entry script out to any
// number of listeners, in the order they were added. The list does not own its listeners: one whose
// owner has let it go drops out.
#include <vector>

#include "value/function.h"

namespace glimmora::engine {

class KeyboardDelegate {
 public:
  void AddCallback(const value::FunctionPtr& callback);
  // Calls every live listener with (key, status).
  void OnKeyboard(const value::Value& key, const value::Value& status);

 private:
  std::vector<std::weak_ptr<const value::FunctionObject>> listeners_;
};

}  // namespace glimmora::engine
