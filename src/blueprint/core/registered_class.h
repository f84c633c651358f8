#pragma once
// Class names are registered once per type registry: a class that a runtime defined before is taken
// from the registry, else `define()` makes (and registers) it; a `define` taking the class table is
// handed the runtime's, one taking the runtime the runtime itself (for a record whose objects are
// made with the runtime's services).
#include <string_view>
#include <type_traits>

#include "core/rtti_manager.h"
#include "runtime/runtime.h"
#include "value/class_record.h"
#include "value/class_table.h"

namespace glimmora::blueprint {

template <class Define>
value::ClassPtr RegisteredOr(std::string_view name, Define&& define) {
  runtime::Runtime& runtime = runtime::Current();
  core::RttiManager& registry = runtime.Get<core::RttiManager>();
  if (value::ClassPtr cls = registry.classes().rawget(name).asClass()) return cls;
  if constexpr (std::is_invocable_v<Define, runtime::Runtime&>)
    return define(runtime);
  else if constexpr (std::is_invocable_v<Define, value::ClassTable&>)
    return define(runtime.Get<value::ClassTable>());
  else
    return define();
}

}  // namespace glimmora::blueprint
