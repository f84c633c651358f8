/*
 * Binds fourteen names to effect classes, with one RegisterEffect call for each, all on the same
 * catalogue and material system. The string is the name under which an effect is registered, so
 * changing one affects whoever asks for it.
 */
#include "posteffect/tone/tone_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/colour_adjustments.h"
#include "posteffect/tone/inversion.h"
#include "posteffect/tone/levels.h"
#include "posteffect/tone/tunes.h"

namespace glimmora::posteffect {

void RegisterToneEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<AdjustLevel>(catalogue, materials, "adjustlevel");
  RegisterEffect<BrightenScale>(catalogue, materials, "brighten_scale");
  RegisterEffect<BrightnessMap>(catalogue, materials, "brightnessmap");
  RegisterEffect<ColorChange>(catalogue, materials, "color_change");
  RegisterEffect<GammaCorrection>(catalogue, materials, "gamma_correction");
  RegisterEffect<HslAdjust>(catalogue, materials, "hsladj");
  RegisterEffect<ImageMatting>(catalogue, materials, "imagematting");
  RegisterEffect<Invert>(catalogue, materials, "invert");
  // The variant is a separate type, AlphaVariant<Invert>, and has its own entry beside its base.
  RegisterEffect<InvertAlpha>(catalogue, materials, "invert_alpha");
  RegisterEffect<Threshold>(catalogue, materials, "threshold");
  RegisterEffect<ThresholdAlpha>(catalogue, materials, "threshold_alpha");
  // The only name here with capitals; keep the spelling exact.
  RegisterEffect<ToneMappingAces>(catalogue, materials, "tonemappingACES");
  RegisterEffect<Tunes>(catalogue, materials, "tunes");
  RegisterEffect<TunesAlpha>(catalogue, materials, "tunes_alpha");
}

}  // namespace glimmora::posteffect
