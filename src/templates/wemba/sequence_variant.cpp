/*
 * Reads the host's platform flags afresh on each call and turns them into a variant choice or a
 * printable name. The two answers are independent: macOS has a name but no variant.
 */
#include "templates/wemba/sequence_variant.h"

#include "core/global_flags.h"

namespace glimmora::templates::wemba {

std::optional<SequenceVariant> SelectSequenceVariant() {
  if (core::Flags().On(core::Platform::Windows)) return SequenceVariant::Windows;
  if (core::Flags().Phone()) return SequenceVariant::Phone;
  return std::nullopt;
}

std::string PlatformName() {
  const std::optional<core::Platform> platform = core::Flags().platform;
  if (!platform) return "no platform";
  switch (*platform) {
    case core::Platform::Windows:
      return "Windows";
    case core::Platform::Android:
      return "Android";
    case core::Platform::IOS:
      return "iOS";
    case core::Platform::MacOS:
      return "macOS";
  }
  // A set platform that matches no case reads like an unset one.
  return "no platform";
}

}  // namespace glimmora::templates::wemba
