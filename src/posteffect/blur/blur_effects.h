#pragma once
// Registers the blur effects: "fastblur", "fastblur_alpha", "directionalblur", "gauss",
// "median_blur", "mosaic", "pdenoise", "radialblur", "radialblur_alpha", "framedisp" and
// "framedisp_alpha".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterBlurEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
