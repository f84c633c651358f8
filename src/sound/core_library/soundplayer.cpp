/*
 * Volume calls ask this afresh, while a built player keeps its first answer.
 */
#include "sound/core_library/soundplayer.h"

#include "core/global_flags.h"

namespace glimmora::sound::core_library {

bool soundplayer::IsDesktopBuild() {
  return core::Flags().On(core::Platform::Windows);
}

}  // namespace glimmora::sound::core_library
