/*
 * Makes Glyph available in the effect catalogue under the name "glyph", through the shared
 * RegisterEffect template.
 */
#include "posteffect/glyph/glyph_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/glyph/glyph.h"

namespace glimmora::posteffect {

void RegisterGlyphEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<Glyph>(catalogue, materials, "glyph");
}

}  // namespace glimmora::posteffect
