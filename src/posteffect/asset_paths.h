#pragma once
// The materials, default images and configurations the library's effects load, and their queue
// numbers, by family.
#include <string_view>

#include "platform/tamrixcore/common_materials.h"

namespace glimmora::posteffect {

// Used by more than one family.
inline constexpr std::string_view kIdentityMaterial = "comm:documents/material/identity.material";
inline constexpr std::string_view kBlendModeMaterial = "comm:documents/shaders/posteffect/blendmode.material";
inline constexpr std::string_view kBlankTexture = tamrixcore::kBlankTexture;

// The materials and default images of the look-up-table effects.
inline constexpr std::string_view kLutMaterial = "comm:documents/material/lut.material";
// The same grade through the table seen filtered, while the table is an image file (table_binding.h).
inline constexpr std::string_view kFilteredLutMaterial = "comm:documents/material/lut_filtered.material";
inline constexpr std::string_view kHaldLutMaterial = "comm:documents/material/hald_lut.material";
inline constexpr std::string_view kUserLutMaterial = "comm:documents/material/unity_bloom/userLut.material";
inline constexpr std::string_view kZelkLutMaterial = "comm:documents/material/unity_bloom/ZelkLut.material";

inline constexpr std::string_view kDefaultLut = "comm:documents/texture/posteffect/lut.png";
inline constexpr std::string_view kDefaultHaldLut = "comm:documents/texture/posteffect/lutpv.png";
inline constexpr std::string_view kDefaultUserStrip = "comm:documents/texture/lut/uerlut.png";
inline constexpr std::string_view kDefaultZelkStrip = "comm:documents/texture/lut/pass7-lut.png";

// The queue number of every look-up-table effect.
inline constexpr int kLookUpTableQueue = 310;

// The materials of the tone and colour effects.
inline constexpr std::string_view kLevelAdjustMaterial =
    "comm:documents/shaders/posteffect/leveladjust.material";
inline constexpr std::string_view kColorChangeMaterial = "comm:documents/material/color_change.material";
inline constexpr std::string_view kTunesMaterial = "comm:documents/material/tunes.material";

// The materials, default images and queue numbers of the blend-mode effects.
inline constexpr std::string_view kBlendAddMaterial = "comm:documents/material/blend_add.material";
inline constexpr std::string_view kBlendNormalMaterial = "comm:documents/material/blend_normal.material";
inline constexpr std::string_view kBlendOverlayMaterial = "comm:documents/material/blend_overlay.material";
inline constexpr std::string_view kBlendScreenMaterial = "comm:documents/material/blend_screen.material";
inline constexpr std::string_view kBlendSoftLightMaterial =
    "comm:documents/material/blend_softlight.material";
inline constexpr std::string_view kBrightenOverlayMaterial =
    "comm:documents/material/brighten_overlay.material";
inline constexpr std::string_view kMaskingMaterial = "comm:documents/material/masking.material";
// The texture blend's default picture: the hald table's default image.
inline constexpr std::string_view kTextureBlendTexture = kDefaultHaldLut;

inline constexpr int kBlendLayerQueue = 100;
inline constexpr int kMaskingQueue = 100;

// The materials, default configurations and queue number of the compositing effects.
inline constexpr std::string_view kClipartTransformMaterial =
    "comm:documents/material/clipart_transform.material";
inline constexpr std::string_view kClipartBlendAlphaMaterial =
    "comm:documents/material/clipart_blend_alpha.material";
inline constexpr std::string_view kClipartBlendScreenMaterial =
    "comm:documents/material/clipart_blend_screen.material";

inline constexpr std::string_view kDefaultClipartConfig =
    R"({"size":[4,4],"transform":"match","blend":"alpha"})";
inline constexpr std::string_view kDefaultBlenderConfig = R"({"writeBack":false,"blend":"normal"})";

inline constexpr int kCompositeQueue = 100;

// The materials of the blur effects.
inline constexpr std::string_view kGaussianBlurMaterial = "comm:documents/material/gaussianblur.material";
inline constexpr std::string_view kDirectionalBlurMaterial =
    "comm:documents/material/directionalblur.material";
inline constexpr std::string_view kMedianMaterial = "comm:documents/material/median.material";
inline constexpr std::string_view kRadialBlurMaterial = "comm:documents/material/radialblur.material";
inline constexpr std::string_view kGreyDisplacementMaterial =
    "comm:documents/shaders/posteffect/greydisp.material";
inline constexpr std::string_view kFrameDisplacementMaterial =
    "comm:documents/shaders/posteffect/framedisp.material";

// The materials of the distortion effects.
inline constexpr std::string_view kLensMaterial = "comm:documents/shaders/posteffect/cclens.material";
// Written with a slash after the prefix; the file service's path assembly reads it like any other.
inline constexpr std::string_view kRgbSeparateMaterial = "comm:/documents/material/rgbseperate.material";

// The materials of the skin effects.
inline constexpr std::string_view kMopiMaterial = "comm:documents/material/mopi.material";
inline constexpr std::string_view kSkinStuffMaterial = "comm:documents/material/skin_stuff.material";
inline constexpr std::string_view kImageBlitMaterial = tamrixcore::kImageBlitMaterial;
inline constexpr std::string_view kHighPassMaterial = "comm:documents/material/highpass.material";
inline constexpr std::string_view kSkinDetectMaterial = "comm:documents/material/skindetect.material";
inline constexpr std::string_view kSmoothBlendMaterial = "comm:documents/material/smoothblend.material";

// The materials and images of the stylisation and skin-brightening effects.
inline constexpr std::string_view kSkinBrightBlendMaterial =
    "comm:documents/material/skinbrightblend.material";
inline constexpr std::string_view kSkinBrightTable = "docs:beauty/lut.png";

}  // namespace glimmora::posteffect
