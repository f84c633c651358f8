#pragma once
// KeyboarDelegate: fans the keyboard events that the framework hands to an entry script out to any
// number of listeners, in the order they were added. The list does not own its listeners: one whose
// owner has let it go drops out.
#include <vector>

#include "core/value/function.h"

namespace glimmora::engine {

class KeyboarDelegate {
 public:
  static KeyboarDelegate& Instance();

  void AddCallback(const core::FunctionPtr& callback);
  // Calls every live listener with (key, status).
  void OnKeyboard(const core::Value& key, const core::Value& status);

 private:
  std::vector<std::weak_ptr<const core::FunctionObject>> listeners_;
};

}  // namespace glimmora::engine
