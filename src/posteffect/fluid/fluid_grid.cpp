/*
 * Derives grid sizes that follow the view's proportions, the range for stored signed values and
 * the wind vector, all as plain arithmetic without shared state.
 */
#include "posteffect/fluid/fluid_grid.h"

#include <cmath>

namespace glimmora::posteffect::fluid {

float ShortSide(float quality, float base) {
  return std::exp2(std::ceil(quality)) * base;
}

maths::vector2 GridOf(maths::vector2 view, float shortSide) {
  // Zero, negative or NaN sides fail this test and get a square grid, so neither division below
  // meets them.
  if (!(view.x > 0.0f && view.y > 0.0f)) return {shortSide, shortSide};
  if (view.x < view.y) return {shortSide, std::ceil(view.y / view.x * shortSide)};
  // A 1920 x 1080 view with short side 128 gives 227.6, rounded up to 228 x 128.
  return {std::ceil(view.x / view.y * shortSide), shortSide};
}

Encoding Encoding::Of(float floatMax) {
  Encoding encoding;
  encoding.floatMax = floatMax;
  encoding.floatMin = -(floatMax + 1.0f);
  encoding.normalizedZero = -encoding.floatMin / (encoding.floatMax - encoding.floatMin);
  return encoding;
}

maths::vector2 WindOf(maths::vector2 direction, float strength) {
  maths::vector2 wind = direction;
  const float lengthPow = wind.x * wind.x + wind.y * wind.y;  // LengthPow
  if (lengthPow > 0.0f) wind /= std::sqrt(lengthPow);         // NormalizeSelf
  return wind * strength;
}

}  // namespace glimmora::posteffect::fluid
