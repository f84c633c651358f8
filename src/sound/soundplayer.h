#pragma once
// soundplayer of the feature scripts: a plain class (effects derive from it in C++) over
// SoundPlayback. Its desktop builds are those with "_PLATFORM_WINDOWS" or "_PLATFORM_MACOS" set.
//
//   sound::soundplayer player;                 // one player per clip
//   if (player.LoadSound(*files.PathAssembly("ress:/a.mp3"))) player.PlaySound(0);
//   ... player.isPlaying() ... player.StopSound();
//   double level = sound::soundplayer::GetVolume();
//
// The class-level operations share this module's levels (one set per runtime, apart from the core
// library module's).
#include "sound/sound_playback.h"

namespace glimmora::sound {

class soundplayer : public ModulePlayer<soundplayer> {
 public:
  // Whether the current runtime's flags make this a desktop build for this module.
  static bool IsDesktopBuild();
};

}  // namespace glimmora::sound
