#pragma once
// The live portrait's vocabulary: the sequence band its passes draw in. The portrait pass (its
// camera, the portrait mesh and the mouth meshes) draws at SEQUENCE; wrinkle pass i (1 to 4) at
// SEQUENCE - i, so the four warped maps are drawn before the portrait pass samples them.
#include <string_view>

namespace glimmora::avatar::liveportrait::defined {

inline constexpr int SEQUENCE = -3000;

inline constexpr std::string_view kPortraitMaterial = "docs:liveportrait/material/liveportrait.material";
inline constexpr std::string_view kMouthMaterial = "docs:liveportrait/material/mouth.material";
inline constexpr std::string_view kFaceWarpMaterial = "docs:liveportrait/material/facewarp.material";

}  // namespace glimmora::avatar::liveportrait::defined
