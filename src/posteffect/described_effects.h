#pragma once
// The library's one-pass effects that are a material and a few uniforms (posteffect/described_effect.h),
// one descriptor each, registered as DescribedEffect (and AlphaVariant<DescribedEffect> for the
// "_alpha" variants, POST_EFFECT_ALPHA 0.0 where the base writes 1.0).
//
// Tone and colour:
// "brighten_scale" (queue 100): `BrightenScale` percent, "BRIGHTEN_SCALE" = a fraction.
// "brightnessmap" (100) and "gamma_correction" (312, "_MainTex" by name): nothing to set.
// "tonemappingACES" (1000): `A` to `E` into "_A" to "_E", into "_MainTex" by slot.
// "hsladj" (100): `hueAdj` degrees, `satAdj` and `lumAdj` percent (one-component vectors, 0);
//     "HSLADJ_HUE" = the signed fraction of a turn, "HSLADJ_SAT" and "HSLADJ_LUM" fractions.
// "imagematting" (310): "RGB_MAT" = `RGBMat`, the pass clearing colour, depth and stencil.
// "invert" (100): mixes the picture with its inverse by `blendFactor` percent (default 100);
//     "BLEND_FACTOR" is written only when the field holds another value than at its last write (the
//     first write at the end of Initialize).
// "threshold" (100): black below `Threshold` (0..255, default 128), white from it on, by luminance;
//     "_Threshold" written by name every Process, into "_MainTex" by name.
//
// Blurs: "pdenoise" (100): nothing published; PIXEL_OFFSETS = (1 / W, 1 / H) (0 for a side of 0),
// following the view size. "gauss" (310): `sigma` (vector1, 0) into SIGMA, TARGETSIZE = (W, H). "mosaic"
// (310): `mosaic_size` (vector2, (1, 1)) and `mosaic_center` (vector2, (0.5, 0.5)) into MOSAIC_SIZE and
// MOSAIC_CENTER, TARGETSIZE = (W, H).
//
// Distortions:
// "glitch" (queue 100 in `queue`): two horizontal bands whose rows are pushed sideways. `bounds1` and
//     `bounds2` give each band as (start, height) in texture coordinates from the bottom (defaults
//     (0.79, 0.01) and (0.99, 0.01)); the material gets each as (start, end, middle). `texelWidth` is
//     the push in hundredths of the width (default 0.4).
// "pixelcut" (queue 313 in `queue`): the picture cut to 0.99 of its width and all of its height
//     (X_CUT_SIZE, Y_CUT_SIZE), the kept region stretched over the target. No fields.
// "turbulentdisplace" (310): the picture displaced by turbulent noise. Plain-number fields `amount`
//     (strength in texels of a 720-texel width, default 1), `complexity` (octaves, default 1), `size`
//     (the noise scale in hundredths, default 4), `evolution` (the noise's phase, default 0) and the
//     vector `offset` (a shift of the noise, default (0, 0)). A number field also takes a
//     one-component vector.
// "wavefilter" (queue 100 in `queue`): a wave that shifts the picture sideways inside the white of
//     `MaskTex` (default a blank image). The height is cut into `RegionCount` bands (default 4), each
//     waving with its own phase; `Phase` (default 0.02) is the amplitude in texture coordinates,
//     `OffsetMount` (default 0) a shift of every band and `FrameIndex` (default 1) the wave's step,
//     which the effect never advances: whoever animates the wave writes it. Every uniform is written
//     by name.
//
// Blending: "alphachange" (310): the picture zoomed about the centre by `Zoomscale` (a plain number,
// 50.0 = as it is), moved by `AlphaXYoffsest` (a two-component vector in fractions of the view, (0, 0))
// and faded to `AlphaValue` (a plain number, 0.5) into "ALPHA_ZOOMSCALE", "ALPHA_XYOFFSET" and
// "ALPHA_ALPHAVALUE", the pass clearing colour, depth and stencil.
//
// Stylisation: "laplacesharp" (310): sharpens the picture by its 4-neighbour Laplacian. `sharpStrength`
// (one-component, 0) is on the host's scale: SHARPEN_STRENGTH is a fortieth of it, so a host strength
// of 40 sharpens by the whole Laplacian. TARGETSIZE is the view size; LAPLACE_COORDNATE is the
// material's own.
//
// The stylisation filters below read each field as its kind and log a field of another kind once
// (`tellsWrongKind`); a texture field takes a texture alone, an empty texture entity (transparent
// black) until a caller sets one unless an image is named. Those from "toon" on are made with the file
// service (their material resolved with PathAssembly), each reading the scene in TEXTURE_DIFFUSE with
// the view size in pixels in TARGETSIZE, queue 310, POST_EFFECT_ALPHA left to the material:
// "findedge" (queue 100): the Sobel magnitude of the scene's luminance from texels one pixel apart
//     (1 / ImageSize), the scene bound to "_MainTex" by name at every draw; ImageSize is the view size
//     in pixels, POST_EFFECT_ALPHA 1.0 (opaque; "findedge_alpha" 0.0, the scene's alpha kept);
//     publishes nothing.
// "toon": tone levels with dark outlines. "outline": the scene's outlines, dark on white. Neither
//     publishes anything.
// "outline_expand": the outlines widened by `sigma` pixels (SIGMA).
// "outline_combine": the scene smoothed within the range width `sigma_r` (SIGMA_R) with its outlines,
//     from `prethreshold` to `threshold` (PRETHRESHOLD, THRESHOLD), in the colours of `SourceTex`
//     (TEXTURE_DIFFUSE2).
// "comic_combine": the scene smoothed within `sigma_r` with `SourceTex` laid over it by its alpha.
// "lightdot": the picture as a halftone of dots. Nine fields, published in this order and sent every
//     frame: `uv_dotRadius` (UV_DOT_RADIUS), `uv_dotInternal` (UV_DOT_INTERNAL), `angle_channel`
//     (ANGLE_CHANNEL), `contrastFactor` (CONTRAST_FACTOR), `half_toneFactor` (HALF_TONE_FACTOR), all
//     0.0; `SourceTex` (TEXTURE_DIFFUSE2), "comm:documents/texture/material/blank.jpg" loaded in
//     Initialize (static, clamped, nearest); `soft_lightAlpha` (SOFT_LIGHT_ALPHA), `threshold`
//     (THRESHOLD), 0.0; `gradient` (GRADIENT) 2.0. The shader's formula is in docs/formats.md.
// Number fields start as one-component vectors.
#include "posteffect/described_effect.h"

namespace glimmora::posteffect {

extern const OnePassDescriptor kBrightenScaleEffect, kBrightnessMapEffect, kGammaCorrectionEffect,
    kToneMappingAcesEffect, kHslAdjustEffect, kImageMattingEffect, kInvertEffect, kThresholdEffect;
extern const OnePassDescriptor kPDenoiseEffect, kGaussEffect, kMosaicEffect;
extern const OnePassDescriptor kGlitchEffect, kPixelCutEffect, kWaveFilterEffect, kTurbulentDisplaceEffect;
extern const OnePassDescriptor kAlphaChangeEffect, kLaplaceSharpEffect;
extern const OnePassDescriptor kFindEdgeEffect, kToonEffect, kOutlineEffect, kOutlineExpandEffect,
    kOutlineCombineEffect, kComicCombineEffect, kLightDotEffect;

}  // namespace glimmora::posteffect
