#pragma once
// ProfileScope: the operation to use in place of `func`. While the profiler flag
// "_ENABLED_ORVEL_PROFILER" is set at the time of the call, the answer runs `func` inside the
// profiler scope `name` (registered once, now), passing every argument and every result through;
// otherwise it is `func` itself. Callers wrap their per-frame operations once, when their module
// loads, so the flag's value at that time decides.
#include <string_view>

#include "core/value_names.h"
#include "value/function.h"

namespace glimmora::core {

Value ProfileScope(const Value& func, std::string_view name);
// The same for a C++ operation.
FunctionPtr ProfileScope(FunctionPtr func, std::string_view name);

}  // namespace glimmora::core
