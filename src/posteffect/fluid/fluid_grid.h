#pragma once
// The arithmetic of the fluid effect that needs no GPU: the grid sizes from the view and a quality,
// the value encoding's range and the wind vector (docs/formats.md, "Fluid").
#include "maths/maths.h"

namespace glimmora::posteffect::fluid {

// The short side of a grid: 2^ceil(quality) x base texels (a quality of 1.2 acts as 2).
float ShortSide(float quality, float base);

// A grid of short side s over a w x h view: s x ceil(h / w x s) when w < h, else ceil(w / h x s) x s
// (a square view takes the second branch).
maths::vector2 GridOf(maths::vector2 view, float shortSide);

// The range the targets store signed values in: float_min = -(float_max + 1) and the stored form of
// zero, normalized_zero = -float_min / (float_max - float_min).
struct Encoding {
  float floatMin = -256.0f;
  float floatMax = 255.0f;
  float normalizedZero = 256.0f / 511.0f;
  static Encoding Of(float floatMax);
};

// A copy of the direction, made unit length when its squared length is above 0, times the strength.
maths::vector2 WindOf(maths::vector2 direction, float strength);

}  // namespace glimmora::posteffect::fluid
