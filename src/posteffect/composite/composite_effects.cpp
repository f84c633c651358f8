/*
 * Enters the compositing effects in the catalogue under the names they are looked up by, handing
 * the same material system to each registration, so a new effect here needs its own line and name.
 */
#include "posteffect/composite/composite_effects.h"

#include "posteffect/composite/backward_blender.h"
#include "posteffect/composite/clipart.h"
#include "posteffect/composite/exchanger.h"
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect {

void RegisterCompositeEffects(gpu_engine::PostEffectCatalogue& catalogue,
                              tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<Clipart>(catalogue, materials, "clipart");
  RegisterEffect<Exchanger>(catalogue, materials, "exchanger");
  RegisterEffect<BackwardBlender>(catalogue, materials, "backward_blender");
}

}  // namespace glimmora::posteffect
