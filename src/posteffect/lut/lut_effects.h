#pragma once
// Registers the look-up-table effects: "lut", "lut_alpha", "hald_lut", "lut_user" and "lut_zelk".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterLookUpTableEffects(gpu_engine::PostEffectCatalogue& catalogue,
                                tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
