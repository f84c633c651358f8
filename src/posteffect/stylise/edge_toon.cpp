/*
 * Describes the edge and toon filters as constant layouts, without code of their own.
 */
#include "posteffect/stylise/edge_toon.h"

namespace glimmora::posteffect {

const BoundPassLayout kFindEdgeLayout{
    .pass = {"comm:documents/shaders/posteffect/findedge.material", 100, "_MainTex", true},
    .sizeSlot = "ImageSize",
    .slots = {"ImageSize", "POST_EFFECT_ALPHA"},
    .postEffectAlpha = 1.0f};

// Neither sizeSlot nor postEffectAlpha is set here, so both keep the defaults of BoundPassLayout.
const BoundPassLayout kToonLayout{.pass = {.material = "comm:documents/material/toon.material", .queue = 310},
                                  .slots = {"TARGETSIZE"}};

}  // namespace glimmora::posteffect
