#pragma once
// The outline family (queue 310, field `Queue`), each one pass from Scene into Output through one
// material resolved with the file service's PathAssembly, the scene in TEXTURE_DIFFUSE and the view
// size in pixels in TARGETSIZE:
//
//   "outline": the scene's outlines, dark on white; publishes nothing;
//   "outline_expand": the outlines widened by `sigma` pixels (SIGMA);
//   "outline_combine": the scene smoothed within the range width `sigma_r`
//     (SIGMA_R) with its outlines, from `prethreshold` to `threshold` (PRETHRESHOLD, THRESHOLD), in
//     the colours of `SourceTex` (TEXTURE_DIFFUSE2);
//   "comic_combine": the scene smoothed within `sigma_r` with `SourceTex` laid over
//     it by its alpha.
//
// Number fields start at 0.0 (one-component vectors), `SourceTex` as an empty texture entity. Each is
// a BoundPassEffect of its layout, made with the file service.
#include "posteffect/stylise/bound_pass.h"

namespace glimmora::posteffect {

extern const BoundPassLayout kOutlineLayout, kOutlineExpandLayout, kOutlineCombineLayout, kComicCombineLayout;

}  // namespace glimmora::posteffect
