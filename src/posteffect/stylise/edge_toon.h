#pragma once
// The edge and toon filters, one pass from Scene into Output each:
//
//   "findedge" (queue 100, field `Queue`): the Sobel magnitude of the scene's luminance
//     from texels one pixel apart (1 / ImageSize), the scene bound to "_MainTex" by name at every
//     draw; ImageSize is the view size in pixels, POST_EFFECT_ALPHA 1.0 (opaque); publishes nothing;
//   "findedge_alpha": the same with POST_EFFECT_ALPHA 0.0 (the scene's alpha kept);
//   "toon" (queue 310): tone levels with dark outlines, through "comm:documents/material/
//     toon.material" resolved with PathAssembly, the scene in TEXTURE_DIFFUSE and the view size in
//     TARGETSIZE; no POST_EFFECT_ALPHA is written (the material's own applies).
//
// Each is a BoundPassEffect of its layout (findedge_alpha an AlphaVariant of it), toon made with the
// file service.
#include "posteffect/stylise/bound_pass.h"

namespace glimmora::posteffect {

extern const BoundPassLayout kFindEdgeLayout, kToonLayout;

}  // namespace glimmora::posteffect
