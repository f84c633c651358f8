#pragma once
// The choice types of node inputs whose choices only the editor knows: registered by name once per
// runtime's type registry (a later call answers the registered one) and, in the editor, filled again
// at each call by `fill`; outside the editor they have no choices and a stored value passes unchanged.
#include <functional>
#include <string_view>

#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::blueprint {

value::ClassPtr EditorComboType(runtime::Runtime& rt, std::string_view name,
                                const std::function<void(const value::ClassPtr&)>& fill);

}  // namespace glimmora::blueprint
