#pragma once
// Which variant the selectors of the video template's classes yield (the mask, morph and live-portrait
// sequences, and the adapters beneath the last two): the desktop test variant when _PLATFORM_WINDOWS
// is set, else the phone variant when _PLATFORM_ANDROID or _PLATFORM_IOS is set, the flags tested in
// that order. Any other platform (macOS) has none.
#include <optional>
#include <string>

namespace glimmora::templates::wemba {

enum class SequenceVariant { Windows, Phone };

std::optional<SequenceVariant> SelectSequenceVariant();

// The platform the host's flags name, for messages: "Windows", "macOS", "Android", "iOS", or "no
// platform" when none is set.
std::string PlatformName();

}  // namespace glimmora::templates::wemba
