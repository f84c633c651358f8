/*
 * Copies both levels into the inputs; on desktop builds each feed, and each refreshVolume call,
 * moves the ramp one step.
 */
#include "sound/effect_volume.h"

#include "sound/soundplayer.h"

namespace glimmora::sound {

void FeedEffectVolume(detection_defined::EffectInputs& inputs) {
  inputs.volume = soundplayer::GetVolume();
  inputs.cachedVolume = soundplayer::GetCachedVolume();
  inputs.refreshVolume = [] {
    soundplayer::ResetVolume();
    return soundplayer::GetCachedVolume();
  };
}

}  // namespace glimmora::sound
