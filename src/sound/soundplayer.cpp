/*
 * Reads the current flags per call; built players keep their answer.
 */
#include "sound/soundplayer.h"

#include "core/global_flags.h"

namespace glimmora::sound {

bool soundplayer::IsDesktopBuild() {
  return core::Flags().Desktop();
}

}  // namespace glimmora::sound
