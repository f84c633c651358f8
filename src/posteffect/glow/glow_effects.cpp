#include "posteffect/glow/glow_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/shine.h"

namespace glimmora::posteffect {

void RegisterGlowEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<Shine>(catalogue, materials, "shine");
}

}  // namespace glimmora::posteffect
