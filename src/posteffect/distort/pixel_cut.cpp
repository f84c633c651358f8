/*
 * Writes the two fixed cut sizes while the effect is prepared; UpdateParameters is empty, so this
 * class doesn't write them again per frame.
 */
#include "posteffect/distort/pixel_cut.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

PixelCut::PixelCut(const EffectServices& services)
    : OnePassEffect(services,
                    {kPixelCutMaterial, 313, "TEXTURE_DIFFUSE", false, tamrixcore::CF_COLOR, "queue"}) {}

void PixelCut::Prepare(EffectHost& host, maths::vector2) {
  Write(Slot(host, "X_CUT_SIZE"), 0.99f);
  Write(Slot(host, "Y_CUT_SIZE"), 1.0f);
}

}  // namespace glimmora::posteffect
