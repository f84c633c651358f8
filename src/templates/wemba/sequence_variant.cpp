#include "templates/wemba/sequence_variant.h"

#include <string_view>
#include <utility>

#include "core/global_flags.h"

namespace glimmora::templates::wemba {

std::optional<SequenceVariant> SelectSequenceVariant() {
  if (core::IsFlagSet("_PLATFORM_WINDOWS")) return SequenceVariant::Windows;
  if (core::IsFlagSet("_PLATFORM_ANDROID") || core::IsFlagSet("_PLATFORM_IOS")) return SequenceVariant::Phone;
  return std::nullopt;
}

std::string PlatformName() {
  constexpr std::pair<std::string_view, std::string_view> kPlatforms[] = {
      {"_PLATFORM_WINDOWS", "Windows"},
      {"_PLATFORM_ANDROID", "Android"},
      {"_PLATFORM_IOS", "iOS"},
      {"_PLATFORM_MACOS", "macOS"},
  };
  for (const auto& [flag, name] : kPlatforms)
    if (core::IsFlagSet(flag)) return std::string(name);
  return "no platform";
}

}  // namespace glimmora::templates::wemba
