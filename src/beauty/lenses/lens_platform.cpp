#include "beauty/lenses/lens_platform.h"

#include "core/global_flags.h"

namespace glimmora::beauty {

LensPlatform CurrentLensPlatform() {
  if (core::IsFlagSet(core::kEditorFlag)) return LensPlatform::Editor;
  if (core::IsFlagSet("_PLATFORM_ANDROID") || core::IsFlagSet("_PLATFORM_IOS")) return LensPlatform::Phone;
  if (core::IsFlagSet("_PLATFORM_WINDOWS") || core::IsFlagSet("_PLATFORM_MACOS"))
    return LensPlatform::Desktop;
  return LensPlatform::Unknown;
}

}  // namespace glimmora::beauty
