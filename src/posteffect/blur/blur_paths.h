/*
 * Compile-time table of material paths and one default image, held as string_views over literals
 * that live as long as the program.
 */
#pragma once
// The materials of the blur effects.
#include <string_view>

namespace glimmora::posteffect {

// FastBlur and FrameDisplacement each make both their x pass and their y pass from the material of
// this name, so a change to it reaches both effects and both directions.
inline constexpr std::string_view kGaussianBlurMaterial = "comm:documents/material/gaussianblur.material";
// FastBlur draws with this one when both of its direction switches are off and the picture is only
// copied.
inline constexpr std::string_view kIdentityMaterial = "comm:documents/material/identity.material";
inline constexpr std::string_view kDirectionalBlurMaterial =
    "comm:documents/material/directionalblur.material";
inline constexpr std::string_view kGaussMaterial = "comm:documents/material/gauss.material";
inline constexpr std::string_view kMedianMaterial = "comm:documents/material/median.material";
inline constexpr std::string_view kMosaicMaterial = "comm:documents/material/mosaic.material";
inline constexpr std::string_view kDenoiseMaterial = "comm:documents/material/pixeldenoise.material";
inline constexpr std::string_view kRadialBlurMaterial = "comm:documents/material/radialblur.material";
inline constexpr std::string_view kGreyDisplacementMaterial =
    "comm:documents/shaders/posteffect/greydisp.material";
inline constexpr std::string_view kFrameDisplacementMaterial =
    "comm:documents/shaders/posteffect/framedisp.material";
inline constexpr std::string_view kBlendModeMaterial = "comm:documents/shaders/posteffect/blendmode.material";
inline constexpr std::string_view kBlankImage = "comm:documents/texture/material/blank.jpg";

}  // namespace glimmora::posteffect
