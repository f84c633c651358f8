/*
 * Turns levels into coefficients, by a square root for face and chin and linearly for the rest.
 */
#include "facelift/lift_levels.h"

#include <algorithm>
#include <cmath>

namespace glimmora::facelift {
namespace {

double Root(double level) {
  // Clamping first avoids NaN: level 25 gives 0.24, level 100 gives 0.48.
  return 0.48 * std::sqrt(std::max(0.0, level) * 0.05 * 0.2);
}

}  // namespace

double EyeCoefficient(double level) {
  return 1.0 + level * 0.05 * 0.22;
}
double FaceCoefficient(double level) {
  return Root(level);
}
double ChinCoefficient(double level) {
  return Root(level);
}
double NoseCoefficient(double level) {
  return level / 100.0;
}
double MouthCoefficient(double level) {
  return level / 50.0;
}

float ScaleRatio(double eyecoef) {
  // Level 0 yields exactly 1.0, so exact comparison works.
  return eyecoef == 1.0 ? 0.0f : 0.5f;
}

}  // namespace glimmora::facelift
