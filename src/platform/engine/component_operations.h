#pragma once
// Per-class replacements of the engine's component steps. The script layer extends a component class
// in place by replacing its Awake or Destroy: the engine then runs, for a component, the replacement
// held for the component's own class, else the one of its nearest base class that holds one, else
// the engine's own step. A replacement installed for one class leaves its base and sibling classes
// alone. Whoever installs a replacement takes the step in effect before (InEffect) and calls it.
#include <functional>

#include "platform/corelib/native_type_record.h"

namespace glimmora::engine {

class IComponent;

enum class ComponentStep { Awake, Destroy };
using ComponentOperation = std::function<void(IComponent&)>;

class ComponentOperations {
 public:
  // Installs the replacement of a step for exactly that class (replacing an earlier one of the class).
  static void Install(const corelib::NativeTypeRecord& cls, ComponentStep step, ComponentOperation operation);
  // The step as the class has it now: its own replacement, an inherited one, or the engine's own.
  static ComponentOperation InEffect(const corelib::NativeTypeRecord& cls, ComponentStep step);
  // The replacement for exactly that class, or empty.
  static ComponentOperation Own(const corelib::NativeTypeRecord& cls, ComponentStep step);
};

}  // namespace glimmora::engine
