#pragma once
// Registers the blend-mode effects: "blendlayer", "blendlayer_alpha", "blend_add", "blend_normal",
// "blend_overlay", "blend_screen", "blend_softlight", "brighten_overlay", "alphachange" and "masking".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterBlendEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
