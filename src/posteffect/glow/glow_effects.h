#pragma once
// Registers the glow and light effects: shine, shinelight, shinelight_alpha, screen_space_reflection,
// the blooms TEbloom, bloom, custom_bloom, advancedbloom, the floating-point advancedbloom_upSample,
// advancedbloom_upSample_zelk, advancedbloom_v2 and advancedbloom_v2_HQ, and the avatar's halvine_blur.
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::posteffect {

void RegisterGlowEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files);

}  // namespace glimmora::posteffect
