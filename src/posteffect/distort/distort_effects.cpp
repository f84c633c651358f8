/*
 * Enters the distortion effects in the catalogue, tying each class to the string it is registered
 * under. That string is independent of the class name, as Lens under "cclens" shows, so renaming a
 * class leaves hosts unaffected while editing a string does not.
 */
#include "posteffect/distort/distort_effects.h"

#include "posteffect/distort/glitch.h"
#include "posteffect/distort/lens.h"
#include "posteffect/distort/pixel_cut.h"
#include "posteffect/distort/rgb_separate.h"
#include "posteffect/distort/turbulent_displace.h"
#include "posteffect/distort/wave_filter.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/pastframe/atlas_effect.h"

namespace glimmora::posteffect {

void RegisterDistortionEffects(gpu_engine::PostEffectCatalogue& catalogue,
                               tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<Lens>(catalogue, materials, "cclens");
  RegisterEffect<LensAlpha>(catalogue, materials, "cclens_alpha");
  RegisterEffect<Glitch>(catalogue, materials, "glitch");
  RegisterEffect<PixelCut>(catalogue, materials, "pixelcut");
  RegisterEffect<RgbSeparate>(catalogue, materials, "rgbseperate");
  // RgbSeparate derives from SceneEffect rather than OnePassEffect, so its alpha variant is built
  // with AlphaAfterInitialize, not with the AlphaVariant that wraps Lens.
  RegisterEffect<RgbSeparateAlpha>(catalogue, materials, "rgbseperate_alpha");
  RegisterEffect<TurbulentDisplace>(catalogue, materials, "turbulentdisplace");
  RegisterEffect<TurbulentDisplaceAlpha>(catalogue, materials, "turbulentdisplace_alpha");
  RegisterEffect<WaveFilter>(catalogue, materials, "wavefilter");
  // These last three come from the past-frame atlas header.
  RegisterEffect<Displace>(catalogue, materials, "displace");
  RegisterEffect<Dust>(catalogue, materials, "dust");
  RegisterEffect<Interlace>(catalogue, materials, "interlace");
}

}  // namespace glimmora::posteffect
