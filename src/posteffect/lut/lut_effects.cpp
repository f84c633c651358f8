/*
 * Pairs each look-up-table name with its class, passing the same catalogue and material system to
 * each registration.
 */
#include "posteffect/lut/lut_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/lut/hald_look_up_table.h"
#include "posteffect/lut/look_up_table.h"
#include "posteffect/lut/strip_look_up_tables.h"

namespace glimmora::posteffect {

void RegisterLookUpTableEffects(gpu_engine::PostEffectCatalogue& catalogue,
                                tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<LookUpTable>(catalogue, materials, "lut");
  // A class of its own, derived from LookUpTable: it sets POST_EFFECT_ALPHA to 0.0 and writes
  // ALPHA_FACTOR before each draw.
  RegisterEffect<LookUpTableAlpha>(catalogue, materials, "lut_alpha");
  RegisterEffect<HaldLookUpTable>(catalogue, materials, "hald_lut");
  RegisterEffect<UserLookUpTable>(catalogue, materials, "lut_user");
  RegisterEffect<ZelkLookUpTable>(catalogue, materials, "lut_zelk");
}

}  // namespace glimmora::posteffect
