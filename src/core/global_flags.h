#pragma once
// The host's global flags, set before the runtime's modules load: the editor mode "_SELVOREDITOR",
// the platform flags "_PLATFORM_WINDOWS", "_PLATFORM_MACOS", "_PLATFORM_ANDROID", "_PLATFORM_IOS",
// the product flag "APP_QAM_ORVEL" and the profiler flag "_ENABLED_ORVEL_PROFILER".
//
// The runtime's modules read them typed (HostFlags: `core::Flags().editor`,
// `core::Flags().On(core::Platform::Android)`). Scripts read them by name from the flag table, which
// SetFlag keeps in step with the typed flags: a flag counts as set when its value is truthy, an unset
// flag is absent, and one platform at most is set (setting one clears the others). Names the host
// flags do not know (a build's "_X64") live in the table alone.
#include <optional>
#include <string_view>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core {

inline constexpr std::string_view kEditorFlag = "_SELVOREDITOR";
inline constexpr std::string_view kProfilerFlag = "_ENABLED_ORVEL_PROFILER";
inline constexpr std::string_view kProductFlag = "APP_QAM_ORVEL";

enum class Platform { Windows, MacOS, Android, IOS };
inline constexpr Platform kPlatforms[] = {Platform::Windows, Platform::MacOS, Platform::Android,
                                          Platform::IOS};

// The flag name of a platform ("_PLATFORM_WINDOWS", ...).
std::string_view PlatformFlag(Platform platform);

// The host's flags of one runtime.
struct HostFlags {
  bool editor = false;
  std::optional<Platform> platform{};  // none until the host names one
  bool product = false;                // APP_QAM_ORVEL
  bool profiler = false;

  bool On(Platform p) const { return platform == p; }
  bool Desktop() const { return On(Platform::Windows) || On(Platform::MacOS); }
  bool Phone() const { return On(Platform::Android) || On(Platform::IOS); }
};

// The current runtime's flags.
const HostFlags& Flags();
// Sets every host flag of the current runtime at once (the table too).
void SetFlags(const HostFlags& flags);

// The table of flags of the runtime, as scripts read it.
Table& GlobalFlags();
// Whether the named flag is set; for the names HostFlags does not know (modules read Flags()).
bool IsFlagSet(std::string_view name);
// Sets a flag by name, in the table and, for the names of the host flags, in Flags().
void SetFlag(std::string_view name, Value value);

}  // namespace glimmora::core
