#pragma once
// HostSettings: the globals a host sets before the camera entry loads, as one object: the editor
// mode (_SELVOREDITOR), the platform (_PLATFORM_WINDOWS, _PLATFORM_MACOS, _PLATFORM_ANDROID,
// _PLATFORM_IOS), the product flag APP_QAM_ORVEL and the profiler switch _ENABLED_ORVEL_PROFILER.
// Apply writes them into the current runtime's host flags (core::Flags()), where every module reads
// them typed and scripts by name; so one process runs every mode, one runtime per mode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/global_flags.h"

namespace glimmora::camera {

using core::Platform;

struct HostSettings {
  bool editor = false;
  Platform platform = Platform::Windows;
  bool appQam = false;
  bool profiler = false;
  // The time in seconds the entry's random seed is made from at load; now unless given.
  std::optional<std::int64_t> seedTime{};
  // The config.json of the test package Initialize loads on desktop; none unless given.
  std::optional<std::string> desktopTestPackage{};

  bool Desktop() const { return platform == Platform::Windows || platform == Platform::MacOS; }
  // Sets the flags in the current runtime (and clears the other platform flags).
  void Apply() const;
};

using core::PlatformFlag;

}  // namespace glimmora::camera
