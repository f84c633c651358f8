/*
 * Compile-time table of asset paths, default textures and integer queue numbers, with no code that
 * runs. The paths are string_views over literals, so they stay valid for the whole run and can be
 * kept without copying.
 */
#pragma once
// The materials, default images and queue numbers of the blend-mode effects.
#include <string_view>

namespace glimmora::posteffect {

// The same path stands under the same name in blur_paths.h, so a change of path has to be made in
// both.
inline constexpr std::string_view kBlendModeMaterial = "comm:documents/shaders/posteffect/blendmode.material";
inline constexpr std::string_view kBlendAddMaterial = "comm:documents/material/blend_add.material";
inline constexpr std::string_view kBlendNormalMaterial = "comm:documents/material/blend_normal.material";
inline constexpr std::string_view kBlendOverlayMaterial = "comm:documents/material/blend_overlay.material";
inline constexpr std::string_view kBlendScreenMaterial = "comm:documents/material/blend_screen.material";
inline constexpr std::string_view kBlendSoftLightMaterial =
    "comm:documents/material/blend_softlight.material";
inline constexpr std::string_view kBrightenOverlayMaterial =
    "comm:documents/material/brighten_overlay.material";
inline constexpr std::string_view kAlphaChangeMaterial = "comm:documents/material/alphachange.material";
inline constexpr std::string_view kMaskingMaterial = "comm:documents/material/masking.material";

inline constexpr std::string_view kBlendLayerTexture = "comm:documents/texture/material/blank.jpg";
// TextureBlend loads the texture of this name into `blendtex` while it is made; if the load gives
// nothing, the field starts out empty.
inline constexpr std::string_view kTextureBlendTexture = "comm:documents/texture/posteffect/lutpv.png";

inline constexpr int kBlendLayerQueue = 100;
inline constexpr int kAlphaChangeQueue = 310;
inline constexpr int kMaskingQueue = 100;

}  // namespace glimmora::posteffect
