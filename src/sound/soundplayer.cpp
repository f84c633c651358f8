#include "sound/soundplayer.h"

#include "core/global_flags.h"

namespace glimmora::sound {
namespace {

constexpr char kLevels = 0;
constexpr SoundModule kModule{&soundplayer::IsDesktopBuild, &kLevels};

}  // namespace

soundplayer::soundplayer() : SoundPlayback(kModule) {}

bool soundplayer::IsDesktopBuild() {
  return core::Flags().Desktop();
}

double soundplayer::GetVolume() {
  return ModuleGetVolume(kModule);
}

void soundplayer::ResetVolume() {
  ModuleResetVolume(kModule);
}

double soundplayer::GetCachedVolume() {
  return ModuleGetCachedVolume(kModule);
}

}  // namespace glimmora::sound
