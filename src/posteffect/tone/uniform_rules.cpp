/*
 * Computes uniform values from field values, without any state.
 */
#include "posteffect/tone/uniform_rules.h"

#include <algorithm>
#include <cmath>

namespace glimmora::posteffect {

maths::vector3 InputLevels(maths::vector2 input, float gamma) {
  const float highlight = input.y;
  // Only exact equality is adjusted: (255, 255) gives a shadow of 254.999.
  const float shadow = input.x == highlight ? highlight - 0.001f : input.x;
  return {shadow, gamma == 0.0f ? 0.001f : gamma, highlight};
}

float HueTurn(float degrees) {
  // 450 degrees gives 0.25 and -90 gives -0.25.
  return std::fmod(degrees / 360.0f, 1.0f);
}

float ThresholdLevel(float level) {
  return std::clamp(level / 255.0f, 0.0f, 1.0f);
}

}  // namespace glimmora::posteffect
