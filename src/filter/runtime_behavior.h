#pragma once
// The filter's behaviour classes whose objects keep the runtime their class is described in: the
// effect reads its files, draws and finds its detectors through that runtime's services, whichever
// runtime is current when a scene or a script makes the object.
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/behavior/orvel_behavior.h"
#include "core/object_model.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"

namespace glimmora::filter {

// A behaviour class T (deriving from OrvelBehavior) of the class table under `name` whose objects
// are made by T(runtime). Like core::DefineBehavior, its initialiser does not run the base's.
template <class T>
value::ClassPtr DefineRuntimeBehavior(const value::ClassTable& classes, runtime::Runtime& runtime,
                                      std::string_view name) {
  static_assert(std::is_base_of_v<core::OrvelBehavior, T>, "behaviours derive from OrvelBehavior");
  value::ClassPtr cls = core::Extend(core::OrvelBehavior::Class(classes), name);
  cls->setFactory([&runtime] { return std::make_shared<T>(runtime); });
  cls->defDirect("new", [](value::Args, value::Results&) {});
  return cls;
}

}  // namespace glimmora::filter
