#pragma once
// The host's global flags, set before the runtime's modules load: the editor mode "_SELVOREDITOR",
// the platform flags "_PLATFORM_WINDOWS", "_PLATFORM_MACOS", "_PLATFORM_ANDROID", "_PLATFORM_IOS",
// the product flag "APP_QAM_ORVEL" and the profiler flag "_ENABLED_ORVEL_PROFILER". A flag counts as
// set when its value is truthy; an unset flag is absent.
#include <string_view>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core {

inline constexpr std::string_view kEditorFlag = "_SELVOREDITOR";
inline constexpr std::string_view kProfilerFlag = "_ENABLED_ORVEL_PROFILER";

// The table of flags of the runtime.
Table& GlobalFlags();
bool IsFlagSet(std::string_view name);
void SetFlag(std::string_view name, Value value);

}  // namespace glimmora::core
