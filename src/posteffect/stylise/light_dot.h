#pragma once
// "lightdot" (queue 310, field `Queue`): the picture as a halftone of dots, one pass from
// Scene into Output through "comm:documents/material/light_dot.material" (resolved with
// PathAssembly), the scene in TEXTURE_DIFFUSE and the view size in pixels in TARGETSIZE (written in
// Initialize and at Resizeview only). Nine fields, published in this order and sent every frame:
// `uv_dotRadius` (UV_DOT_RADIUS), `uv_dotInternal` (UV_DOT_INTERNAL), `angle_channel`
// (ANGLE_CHANNEL), `contrastFactor` (CONTRAST_FACTOR), `half_toneFactor` (HALF_TONE_FACTOR), all
// 0.0; `SourceTex` (TEXTURE_DIFFUSE2), "comm:documents/texture/material/blank.jpg" loaded in
// Initialize (static, clamped, nearest); `soft_lightAlpha` (SOFT_LIGHT_ALPHA), `threshold`
// (THRESHOLD), 0.0; `gradient` (GRADIENT) 2.0. The shader's formula is in docs/formats.md. A
// BoundPassEffect of its layout, made with the file service.
#include "posteffect/stylise/bound_pass.h"

namespace glimmora::posteffect {

extern const BoundPassLayout kLightDotLayout;

}  // namespace glimmora::posteffect
