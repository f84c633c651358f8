#pragma once
// soundplayer of the core library: the same player over SoundPlayback, as an object of the core
// object model (core::Object). Its desktop builds are those with "_PLATFORM_WINDOWS" set: macOS
// uses the host's players. Its class-level operations share this module's levels (one set per
// runtime, apart from the feature-script module's).
#include "core/value/class_record.h"
#include "sound/sound_playback.h"

namespace glimmora::sound::core_library {

class soundplayer : public core::Object, public SoundPlayback {
 public:
  soundplayer();

  static bool IsDesktopBuild();
  static double GetVolume();
  static void ResetVolume();
  static double GetCachedVolume();
};

}  // namespace glimmora::sound::core_library
