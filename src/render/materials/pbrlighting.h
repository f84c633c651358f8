#pragma once
// pbrlighting: the named shader parameters of the physically based materials. Initialize registers
// them as uniform slots and publishes each in the shader-entity vocabulary (the camera entry runs it
// at start-up, after emptyimage and before scenetimerender).
#include <array>
#include <string_view>

#include "runtime/runtime_fwd.h"

namespace glimmora::render::pbrlighting {

// In registration order; "TEXTURE_ALDEBO" is spelt so.
inline constexpr std::array<std::string_view, 15> kSlots = {
    "SKY_BOX",         "TEXTURE_ALDEBO",      "TEXTURE_NORMAL",    "TEXTURE_METALLIC",  "TEXTURE_ROUGHNESS",
    "TEXTURE_AMR",     "W2T_TBN_MAT",         "T2W_TBN_MAT",       "ALBEDO_COLOR",      "METALLIC_VALUE",
    "ROUGHNESS_VALUE", "TANGENTSPACE_NORMAL", "Base_Reflectivity", "IBL_DIFFUSE_COLOR", "IBL_SPECULAR_COLOR"};

void Initialize(runtime::Runtime& runtime);

}  // namespace glimmora::render::pbrlighting
