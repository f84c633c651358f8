/*
 * Ties each blur effect's name to the class that implements it, in one call that fills the
 * catalogue passed in.
 */
#include "posteffect/blur/blur_effects.h"

#include "posteffect/blur/fast_blur.h"
#include "posteffect/blur/frame_displacement.h"
#include "posteffect/blur/single_pass_blurs.h"
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect {

// Both references are handed on to each RegisterEffect call. A new blur needs its header included
// above and a line here.
void RegisterBlurEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<FastBlur>(catalogue, materials, "fastblur");
  // An alpha variant is a class of its own with its own name, so it is registered separately from
  // its base.
  RegisterEffect<FastBlurAlpha>(catalogue, materials, "fastblur_alpha");
  RegisterEffect<FrameDisplacement>(catalogue, materials, "framedisp");
  RegisterEffect<FrameDisplacementAlpha>(catalogue, materials, "framedisp_alpha");
  RegisterEffect<DirectionalBlur>(catalogue, materials, "directionalblur");
  RegisterEffect<Gauss>(catalogue, materials, "gauss");
  RegisterEffect<MedianBlur>(catalogue, materials, "median_blur");
  RegisterEffect<Mosaic>(catalogue, materials, "mosaic");
  RegisterEffect<PDenoise>(catalogue, materials, "pdenoise");
  RegisterEffect<RadialBlur>(catalogue, materials, "radialblur");
  RegisterEffect<RadialBlurAlpha>(catalogue, materials, "radialblur_alpha");
}

}  // namespace glimmora::posteffect
