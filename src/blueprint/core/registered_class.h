#pragma once
// Class names are registered once per type registry: a class that a runtime defined before is taken
// from the registry, else `define()` makes (and registers) it.
#include <string_view>

#include "core/rtti_manager.h"
#include "runtime/runtime.h"
#include "value/class_record.h"

namespace glimmora::blueprint {

template <class Define>
value::ClassPtr RegisteredOr(std::string_view name, Define&& define) {
  core::RttiManager& registry = runtime::Current().Get<core::RttiManager>();
  if (value::ClassPtr cls = registry.classes().rawget(name).asClass()) return cls;
  return define();
}

}  // namespace glimmora::blueprint
