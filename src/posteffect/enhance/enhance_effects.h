#pragma once
// Registers the enhancement effects: smart_enhance and clear.
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterEnhanceEffects(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, const corelib::IFileSystem& files);

}  // namespace glimmora::posteffect
