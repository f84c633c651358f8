/*
 * Loads the clip at parse and leaves playing, pausing and fading to the trigger calls, with
 * pendingFade_ carrying an early fade over to the next Start.
 */
#include "sticker/soundeffect/soundeffect3_new.h"

namespace glimmora::sticker {

bool soundeffect3New::ParseConfig(const value::Value& m, const std::string& packageFolder) {
  return LoadClip(m, packageFolder);
}

void soundeffect3New::Hide(TriggerArgs& /*args*/) {
  pendingFade_.reset();
  soundplayer.StopSound();
}

void soundeffect3New::Start(TriggerArgs& args) {
  if (soundplayer.isPlaying()) {
    soundplayer.ResumeSound();
  } else {
    // The count is taken only for a fresh play; resuming leaves `loop` as it was.
    loop = PlayCount(args.loop);
    PlayClip();
  }
  // This must follow the play or resume above, because the player fades only a playing clip. The
  // reset makes a waiting fade apply once.
  if (pendingFade_) soundplayer.FadingSound(pendingFade_->initialFading, pendingFade_->deltaFading);
  pendingFade_.reset();
}

void soundeffect3New::Stop(TriggerArgs& args) {
  if (!args.fading) soundplayer.PauseSound();
}

void soundeffect3New::SetFade(double /*factor*/, const TriggerArgs* args) {
  if (!args || !args->initialFading || !args->deltaFading) return;
  if (soundplayer.isplay())
    soundplayer.FadingSound(*args->initialFading, *args->deltaFading);
  else
    pendingFade_ = Fade{*args->initialFading, *args->deltaFading};
}

bool soundeffect3New::Finished() {
  return !soundplayer.isPlaying();
}

void soundeffect3New::SetShow(bool show) {
  if (show)
    soundplayer.ResumeSound();
  else
    soundplayer.PauseSound();
}

}  // namespace glimmora::sticker
