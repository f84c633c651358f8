/*
 * Enters ten blend effects in the catalogue, pairing a name with the class to build for it. The
 * strings are the lookup keys, so renaming one breaks whatever asks for it, while a class can be
 * renamed freely.
 */
#include "posteffect/blend/blend_effects.h"

#include "posteffect/blend/alpha_change.h"
#include "posteffect/blend/blend_layer.h"
#include "posteffect/blend/masking.h"
#include "posteffect/blend/texture_blend.h"
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect {

void RegisterBlendEffects(gpu_engine::PostEffectCatalogue& catalogue,
                          tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<BlendLayer>(catalogue, materials, "blendlayer");
  // The alpha form is a separate type, so the name requested decides between the two, not a field.
  RegisterEffect<BlendLayerAlpha>(catalogue, materials, "blendlayer_alpha");
  RegisterEffect<BlendAdd>(catalogue, materials, "blend_add");
  RegisterEffect<BlendNormal>(catalogue, materials, "blend_normal");
  RegisterEffect<BlendOverlay>(catalogue, materials, "blend_overlay");
  RegisterEffect<BlendScreen>(catalogue, materials, "blend_screen");
  RegisterEffect<BlendSoftLight>(catalogue, materials, "blend_softlight");
  RegisterEffect<BrightenOverlay>(catalogue, materials, "brighten_overlay");
  RegisterEffect<AlphaChange>(catalogue, materials, "alphachange");
  RegisterEffect<Masking>(catalogue, materials, "masking");
}

}  // namespace glimmora::posteffect
