#include "camera/host_settings.h"

#include "core/global_flags.h"

namespace glimmora::camera {

std::string_view PlatformFlag(Platform platform) {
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
  return "_PLATFORM_WINDOWS";
}

void HostSettings::Apply() const {
  const auto flag = [](bool on) { return on ? value::Bool(true) : value::Value(); };
  core::SetFlag(core::kEditorFlag, flag(editor));
  for (Platform each : {Platform::Windows, Platform::MacOS, Platform::Android, Platform::IOS})
    core::SetFlag(PlatformFlag(each), flag(each == platform));
  core::SetFlag("APP_QAM_ORVEL", flag(appQam));
  core::SetFlag(core::kProfilerFlag, flag(profiler));
}

}  // namespace glimmora::camera
