#include "posteffect/skin/skin_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/skin/skin_stuff.h"

namespace glimmora::posteffect {

void RegisterSkinEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<SkinStuff>(catalogue, materials, "skin_stuff");
}

}  // namespace glimmora::posteffect
