#pragma once
// Registers the glyph effect "glyph".
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterGlyphEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::posteffect
