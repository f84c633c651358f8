#pragma once
// The template tests' host: a recording bridge registered in the test's runtime, the platform the
// runtime runs as, and its log captured.
#include <memory>
#include <string_view>

#include "core/global_flags.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::templates::testing {

enum class Platform { Windows, MacOS, Android, IOS };

inline std::string_view FlagOf(Platform platform) {
  switch (platform) {
    case Platform::Windows:
      return "_PLATFORM_WINDOWS";
    case Platform::MacOS:
      return "_PLATFORM_MACOS";
    case Platform::Android:
      return "_PLATFORM_ANDROID";
    case Platform::IOS:
      return "_PLATFORM_IOS";
  }
  return "";
}

// The platform flag set alone (the other three cleared).
inline void RunAs(Platform platform) {
  for (Platform each : {Platform::Windows, Platform::MacOS, Platform::Android, Platform::IOS})
    core::SetFlag(FlagOf(each), value::Value());
  core::SetFlag(FlagOf(platform), value::Bool(true));
}

inline std::shared_ptr<host::RecordingDovrapp> RegisterBridge(runtime::Runtime& runtime) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  runtime.Get<host::BridgeModule>().Register(bridge);
  return bridge;
}

}  // namespace glimmora::templates::testing
