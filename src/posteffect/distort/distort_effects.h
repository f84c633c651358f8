#pragma once
// Registers the distortion effects: cclens, glitch, pixelcut, rgbseperate, turbulentdisplace,
// wavefilter and the alpha variants, and the past-frame atlas effects displace, dust and interlace.
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterDistortionEffects(gpu_engine::PostEffectCatalogue& catalogue,
                               tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
