#pragma once
// How the tone and colour effects turn their fields (in authoring units: 0 to 255, percent,
// degrees) into uniforms, with the guards that keep the materials' arithmetic sound.
#include "maths/maths.h"

namespace glimmora::posteffect {

// adjustlevel's "_Input": (shadow, gamma, highlight); a shadow equal to the highlight becomes the
// highlight minus 0.001 and a gamma of 0 becomes 0.001.
maths::vector3 InputLevels(maths::vector2 input, float gamma);
// hsladj's "HSLADJ_HUE": the fractional part of degrees / 360, keeping its sign.
float HueTurn(float degrees);
// threshold's "_Threshold": the level / 255 clamped to 0..1.
float ThresholdLevel(float level);
// A percentage as a fraction.
inline float Percent(float percent) {
  return percent * 0.01f;
}
// A colour in 0..255 as one in 0..1.
inline maths::vector3 ByteColour(maths::vector3 colour) {
  return colour * (1.0f / 255.0f);
}

}  // namespace glimmora::posteffect
