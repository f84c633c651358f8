#pragma once
// The materials of the distortion effects.
#include <string_view>

namespace glimmora::posteffect {

inline constexpr std::string_view kLensMaterial = "comm:documents/shaders/posteffect/cclens.material";
inline constexpr std::string_view kGlitchMaterial = "comm:documents/shaders/posteffect/glitch.material";
inline constexpr std::string_view kPixelCutMaterial = "comm:documents/material/pixelcut.material";
// Written with a slash after the prefix; the file service's path assembly reads it like any other.
inline constexpr std::string_view kRgbSeparateMaterial = "comm:/documents/material/rgbseperate.material";
inline constexpr std::string_view kTurbulentDisplaceMaterial =
    "comm:documents/material/turbulentdisplace.material";
inline constexpr std::string_view kWaveFilterMaterial =
    "comm:documents/shaders/posteffect/wavefilter.material";
inline constexpr std::string_view kWaveFilterBlankMask = "comm:documents/texture/material/blank.jpg";

}  // namespace glimmora::posteffect
