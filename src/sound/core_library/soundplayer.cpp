#include "sound/core_library/soundplayer.h"

#include "core/global_flags.h"

namespace glimmora::sound::core_library {
namespace {

constexpr char kLevels = 0;
constexpr SoundModule kModule{&soundplayer::IsDesktopBuild, &kLevels};

}  // namespace

soundplayer::soundplayer() : SoundPlayback(kModule) {}

bool soundplayer::IsDesktopBuild() {
  return core::Flags().On(core::Platform::Windows);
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

}  // namespace glimmora::sound::core_library
