#pragma once
// The library effects whose classes live wholly in their own files, since nothing but this library's
// registration (install.cpp) reaches them: each function registers its effect (and its "_alpha"
// variant, where it has one) into the registrar, under its own name.
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::posteffect {

class EffectRegistrar;

// "lut" and "lut_alpha" (lut/look_up_table.cpp).
void AddLookUpTable(EffectRegistrar& effects);
// "hald_lut" (lut/hald_look_up_table.cpp).
void AddHaldLookUpTable(EffectRegistrar& effects);
// "lut_user" and "lut_zelk", in that order (lut/strip_look_up_tables.cpp).
void AddStripLookUpTables(EffectRegistrar& effects);
// "adjustlevel" (tone/levels.cpp).
void AddAdjustLevel(EffectRegistrar& effects);
// "color_change" (tone/colour_adjustments.cpp).
void AddColorChange(EffectRegistrar& effects);
// "tunes" and "tunes_alpha" (tone/tunes.cpp).
void AddTunes(EffectRegistrar& effects);
// "blendlayer" and "blendlayer_alpha" (blend/blend_layer.cpp).
void AddBlendLayer(EffectRegistrar& effects);
// "blend_add", "blend_normal", "blend_overlay", "blend_screen", "blend_softlight" and
// "brighten_overlay", in that order (blend/texture_blend.cpp).
void AddTextureBlends(EffectRegistrar& effects);
// "masking" (blend/masking.cpp).
void AddMasking(EffectRegistrar& effects);
// "exchanger" (composite/exchanger.cpp).
void AddExchanger(EffectRegistrar& effects);
// "backward_blender" (composite/backward_blender.cpp).
void AddBackwardBlender(EffectRegistrar& effects);
// "fastblur" and "fastblur_alpha" (blur/fast_blur.cpp).
void AddFastBlur(EffectRegistrar& effects);
// "framedisp" and "framedisp_alpha" (blur/frame_displacement.cpp).
void AddFrameDisplacement(EffectRegistrar& effects);
// "median_blur" (blur/single_pass_blurs.cpp).
void AddMedianBlur(EffectRegistrar& effects);
// "radialblur" and "radialblur_alpha" (blur/single_pass_blurs.cpp).
void AddRadialBlur(EffectRegistrar& effects);
// "cclens" and "cclens_alpha" (distort/lens.cpp).
void AddLens(EffectRegistrar& effects);
// "displace", "dust" and "interlace", in that order (pastframe/atlas_effect.cpp).
void AddAtlasEffects(EffectRegistrar& effects);
// "shine" (glow/shine.cpp).
void AddShine(EffectRegistrar& effects);
// "shinelight" and "shinelight_alpha" (glow/shine_light.cpp).
void AddShineLight(EffectRegistrar& effects);
// "TEbloom", "bloom" and "custom_bloom", in that order (glow/chain_bloom.cpp).
void AddChainBlooms(EffectRegistrar& effects);
// "advancedbloom_upSample" (glow/upsample_bloom.cpp).
void AddUpSampleBloom(EffectRegistrar& effects);
// "advancedbloom_upSample_zelk" (glow/graded_bloom.cpp).
void AddGradedBloom(EffectRegistrar& effects);
// "fluid" (fluid/fluid.cpp).
void AddFluid(EffectRegistrar& effects);
// "blackcircles", "brighteyes" and "nasolabial", in that order (skin/face_area_effects.cpp).
void AddFaceAreaEffects(EffectRegistrar& effects);
// "smooth" (skin/smooth.cpp).
void AddSmooth(EffectRegistrar& effects);
// "fxaa", "fxaa_console" and "fxaa_quality" (antialias/fxaa.cpp).
void AddFxaa(EffectRegistrar& effects);
// "contour_extract" (contour/contour_extract.cpp).
void AddContourExtract(EffectRegistrar& effects);
// "skinbright" (stylise/skin_bright.cpp).
void AddSkinBright(EffectRegistrar& effects);
// "mopi" (stylise/mopi.cpp), its material's path resolved with the file service.
void AddMopi(EffectRegistrar& effects, const corelib::IFileSystem& files);

}  // namespace glimmora::posteffect
