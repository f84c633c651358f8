#pragma once
// soundcontrol: the two sounds of the particle manipulators, a detect sound that loops while the
// trigger is seen and a silence sound that loops while it is not. Play(kind) starts the asked kind
// only when it is not already playing, stopping the other kind first; with the shipped loop counts
// (soundLoopCount) each kind loops endlessly until the other starts, and asking for the kind already
// playing changes nothing.
//
//   soundcontrol sounds;
//   sounds.Setup(rootdir + "a.mp3", rootdir + "b.mp3");  // detect first, silence only after it loaded
//   sounds.Play(soundType::SoundDectect);
//
// A script class ("lightgame.manipulatepartical.soundcontrol"); the manipulators share one controller
// per runtime (SharedSoundControl).
#include <cstdint>
#include <memory>
#include <string>

#include "sound/soundplayer.h"
#include "value/class_record.h"

namespace glimmora::minigame::manipulatepartical {

class soundcontrol : public value::Object {
 public:
  soundcontrol();

  // Loads the detect sound, then, when that loaded, the silence sound; answers whether both did. The
  // paths are full ones the caller has confined (package_files.h).
  bool Setup(const std::string& detectSound, const std::string& silenceSound);
  void Play(std::int64_t soundtype);
  void Stop();
  static double GetVolume() { return sound::soundplayer::GetVolume(); }

  sound::soundplayer& DetectPlayer() { return *detect_; }
  sound::soundplayer& SilencePlayer() { return *silence_; }

  const std::int64_t detectLoop, silenceLoop;  // the loop flags
  std::int64_t detectCount, silenceCount;

 private:
  std::unique_ptr<sound::soundplayer> detect_, silence_;
};

// The controller every manipulator of a runtime acts on: made by the first manipulator, stopped and
// given new sounds by each one constructed, dropped by any one's Exit. While it is dropped the
// manipulators' sound requests do nothing.
struct SharedSoundControl {
  std::shared_ptr<soundcontrol> controller;
};

}  // namespace glimmora::minigame::manipulatepartical
