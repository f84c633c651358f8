/*
 * Picks one platform from the global flags; the editor is tested first, so it wins over phone and
 * desktop.
 */
#include "beauty/lenses/lens_platform.h"

#include "core/global_flags.h"

namespace glimmora::beauty {

LensPlatform CurrentLensPlatform() {
  if (core::Flags().editor) return LensPlatform::Editor;
  if (core::Flags().Phone()) return LensPlatform::Phone;
  if (core::Flags().Desktop()) return LensPlatform::Desktop;
  return LensPlatform::Unknown;
}

}  // namespace glimmora::beauty
