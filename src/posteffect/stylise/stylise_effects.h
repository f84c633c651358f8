#pragma once
// The stylisation and skin effects of the library, by script path: "laplacesharp", "mopi",
// "skinbright" and "comic".
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterStyliseEffects(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, const corelib::IFileSystem& files);

}  // namespace glimmora::posteffect
