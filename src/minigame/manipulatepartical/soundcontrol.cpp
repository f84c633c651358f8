/*
 * Switches between two players and limits restarts by a count per kind, where starting one kind
 * stops the other and refills its count.
 */
#include "minigame/manipulatepartical/soundcontrol.h"

#include "minigame/manipulatepartical/defined.h"

namespace glimmora::minigame::manipulatepartical {

soundcontrol::soundcontrol()
    : detectLoop(soundLoopCount::SoundDetectLoop > 1 ? 1 : 0),
      silenceLoop(soundLoopCount::SoundSilenceLoop > 1 ? 1 : 0),
      detectCount(soundLoopCount::SoundDetectLoop),
      silenceCount(soundLoopCount::SoundSilenceLoop),
      detect_(std::make_unique<sound::soundplayer>()),
      silence_(std::make_unique<sound::soundplayer>()) {}

bool soundcontrol::Setup(const std::string& detectSound, const std::string& silenceSound) {
  return detect_->LoadSound(detectSound) && silence_->LoadSound(silenceSound);
}

void soundcontrol::Play(std::int64_t soundtype) {
  if (soundtype == soundType::SoundDectect) {
    // Requests may come every frame, so a playing sound is left alone. With the loop flag set and
    // a count of 2, two starts bring it to 0; a third is refused until a silence start refills it.
    // With the flag at 0 the count does not block.
    if (detect_->isPlaying() || (detectCount <= 0 && detectLoop != 0)) return;
    silence_->StopSound();
    detect_->PlaySound(detectLoop);
    --detectCount;
    silenceCount = soundLoopCount::SoundSilenceLoop;
  } else if (soundtype == soundType::SoundSilence) {
    if (silence_->isPlaying() || (silenceCount <= 0 && silenceLoop != 0)) return;
    detect_->StopSound();
    silence_->PlaySound(silenceLoop);
    --silenceCount;
    detectCount = soundLoopCount::SoundDetectLoop;
  }
}

void soundcontrol::Stop() {
  detect_->StopSound();
  silence_->StopSound();
}

}  // namespace glimmora::minigame::manipulatepartical
