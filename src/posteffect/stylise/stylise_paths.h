#pragma once
// The materials and images of the stylisation and skin-brightening effects.
#include <string_view>

namespace glimmora::posteffect {

inline constexpr std::string_view kLaplaceSharpMaterial = "comm:documents/material/laplacesharp.material";
inline constexpr std::string_view kMopiMaterial = "comm:documents/material/mopi.material";
inline constexpr std::string_view kSkinBrightLutMaterial = "comm:documents/material/lut.material";
inline constexpr std::string_view kSkinBrightBlendMaterial =
    "comm:documents/material/skinbrightblend.material";
inline constexpr std::string_view kSkinBrightTable = "docs:beauty/lut.png";

}  // namespace glimmora::posteffect
