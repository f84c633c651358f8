#pragma once
// The sound module's levels as the effect node library (behaviortree/effect) reads them: the
// current level, sampled once per frame before an effect tree ticks, and the module's cached level,
// which the library's sound scopes refresh through the module itself (soundplayer::ResetVolume).
#include "detection_defined/effect_inputs.h"

namespace glimmora::sound {

void FeedEffectVolume(detection_defined::EffectInputs& inputs);

}  // namespace glimmora::sound
