#pragma once
// soundplayer of the core library: the same player over SoundPlayback, as an object of the core
// object model (value::Object). Its desktop builds are those with "_PLATFORM_WINDOWS" set: macOS
// uses the host's players. Its class-level operations share this module's levels (one set per
// runtime, apart from the feature-script module's).
#include "sound/sound_playback.h"
#include "value/class_record.h"

namespace glimmora::sound::core_library {

class soundplayer : public value::Object, public ModulePlayer<soundplayer> {
 public:
  static bool IsDesktopBuild();
};

}  // namespace glimmora::sound::core_library
