#pragma once
// Registers the compositing effects: "clipart", "exchanger" and "backward_blender".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterCompositeEffects(gpu_engine::PostEffectCatalogue& catalogue,
                              tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
