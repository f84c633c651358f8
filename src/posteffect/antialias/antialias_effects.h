#pragma once
// The anti-aliasing effects of the library, by script path: "fxaa", "fxaa_console", "fxaa_quality"
// and "mlaa".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"

namespace glimmora::posteffect {

void RegisterAntiAliasingEffects(gpu_engine::PostEffectCatalogue& catalogue,
                                 tamrixcore::IMaterialSystem& materials,
                                 tamrixcore::ShaderEntity& vocabulary);

}  // namespace glimmora::posteffect
