/*
 * Gives the material paths of the tone and colour effects names that the effects put into their
 * OnePassLayout. The views refer to string literals, so a layout can keep one without owning the
 * text.
 */
#pragma once
// The materials of the tone and colour effects.
#include <string_view>

namespace glimmora::posteffect {

// Four of the materials, this one included, lie under shaders/posteffect; the other seven lie
// under material.
inline constexpr std::string_view kLevelAdjustMaterial =
    "comm:documents/shaders/posteffect/leveladjust.material";
inline constexpr std::string_view kGammaCorrectionMaterial =
    "comm:documents/shaders/posteffect/gammacorrection.material";
inline constexpr std::string_view kThresholdMaterial = "comm:documents/shaders/posteffect/threshold.material";
inline constexpr std::string_view kToneMappingAcesMaterial =
    "comm:documents/shaders/posteffect/tonemappingACES.material";
inline constexpr std::string_view kBrightenScaleMaterial = "comm:documents/material/brighten_scale.material";
inline constexpr std::string_view kBrightnessMapMaterial = "comm:documents/material/brightnessmap.material";
inline constexpr std::string_view kColorChangeMaterial = "comm:documents/material/color_change.material";
inline constexpr std::string_view kHslAdjustMaterial = "comm:documents/material/hsladj.material";
inline constexpr std::string_view kImageMattingMaterial = "comm:documents/material/imagematting.material";
// InvertAlpha uses this material too, since it inherits the constructor of Invert.
inline constexpr std::string_view kInvertMaterial = "comm:documents/material/invert.material";
inline constexpr std::string_view kTunesMaterial = "comm:documents/material/tunes.material";

}  // namespace glimmora::posteffect
