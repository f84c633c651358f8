#pragma once
// Registers the tone and colour effects: "adjustlevel", "brighten_scale", "brightnessmap",
// "color_change", "gamma_correction", "hsladj", "imagematting", "invert", "invert_alpha",
// "threshold", "threshold_alpha", "tonemappingACES", "tunes" and "tunes_alpha".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterToneEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
