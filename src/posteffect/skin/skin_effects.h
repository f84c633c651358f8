#pragma once
// Registers the skin effects: "skin_stuff", "blackcircles", "brighteyes", "nasolabial" and "smooth" in
// the library folder, and the high-pass smoothing of the face beauty at "scrs:beauty/beauty_smooth".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterSkinEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
