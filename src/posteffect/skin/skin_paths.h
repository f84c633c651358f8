/*
 * Holds the material paths as compile-time constants; being inline, they can be included by
 * several sources without clashing definitions.
 */
#pragma once
// The materials of the skin effects.
#include <string_view>

namespace glimmora::posteffect {

// RenderSmooth creates its material from this path; kSmoothBlendMaterial below names a different
// one.
inline constexpr std::string_view kMopiMaterial = "comm:documents/material/mopi.material";
inline constexpr std::string_view kSkinStuffMaterial = "comm:documents/material/skin_stuff.material";
inline constexpr std::string_view kImageBlitMaterial = "comm:documents/material/imageblit.material";
inline constexpr std::string_view kHighPassMaterial = "comm:documents/material/highpass.material";
inline constexpr std::string_view kSkinDetectMaterial = "comm:documents/material/skindetect.material";
inline constexpr std::string_view kSmoothBlendMaterial = "comm:documents/material/smoothblend.material";

}  // namespace glimmora::posteffect
