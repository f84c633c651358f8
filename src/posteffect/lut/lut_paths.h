#pragma once
// The materials and default images of the look-up-table effects.
#include <string_view>

namespace glimmora::posteffect {

inline constexpr std::string_view kLutMaterial = "comm:documents/material/lut.material";
// The same grade through the table seen filtered, while the table is an image file (table_binding.h).
inline constexpr std::string_view kFilteredLutMaterial = "comm:documents/material/lut_filtered.material";
inline constexpr std::string_view kHaldLutMaterial = "comm:documents/material/hald_lut.material";
inline constexpr std::string_view kUserLutMaterial = "comm:documents/material/unity_bloom/userLut.material";
inline constexpr std::string_view kZelkLutMaterial = "comm:documents/material/unity_bloom/ZelkLut.material";

inline constexpr std::string_view kDefaultLut = "comm:documents/texture/posteffect/lut.png";
inline constexpr std::string_view kDefaultHaldLut = "comm:documents/texture/posteffect/lutpv.png";
inline constexpr std::string_view kBlankTexture = "comm:documents/texture/material/blank.jpg";
inline constexpr std::string_view kDefaultUserStrip = "comm:documents/texture/lut/uerlut.png";
inline constexpr std::string_view kDefaultZelkStrip = "comm:documents/texture/lut/pass7-lut.png";

// The queue number of every look-up-table effect.
inline constexpr int kLookUpTableQueue = 310;

}  // namespace glimmora::posteffect
