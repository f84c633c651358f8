/*
 * Describes the halftone filter as one constant layout that ties script fields to material slots.
 */
#include "posteffect/stylise/light_dot.h"

namespace glimmora::posteffect {

// Every slot that a field names must also be listed in slots; TARGETSIZE alone has no field.
// SourceTex spells out 0.0f only to reach the flag after it, which marks a texture.
const BoundPassLayout kLightDotLayout{
    .pass = {.material = "comm:documents/material/light_dot.material", .queue = 310},
    .slots = {"TARGETSIZE", "UV_DOT_RADIUS", "UV_DOT_INTERNAL", "ANGLE_CHANNEL", "CONTRAST_FACTOR",
              "HALF_TONE_FACTOR", "TEXTURE_DIFFUSE2", "SOFT_LIGHT_ALPHA", "THRESHOLD", "GRADIENT"},
    .fields = {{"uv_dotRadius", "UV_DOT_RADIUS"},
               {"uv_dotInternal", "UV_DOT_INTERNAL"},
               {"angle_channel", "ANGLE_CHANNEL"},
               {"contrastFactor", "CONTRAST_FACTOR"},
               {"half_toneFactor", "HALF_TONE_FACTOR"},
               {"SourceTex", "TEXTURE_DIFFUSE2", 0.0f, true},
               {"soft_lightAlpha", "SOFT_LIGHT_ALPHA"},
               {"threshold", "THRESHOLD"},
               {"gradient", "GRADIENT", 2.0f}},
    .image = "comm:documents/texture/material/blank.jpg"};

}  // namespace glimmora::posteffect
