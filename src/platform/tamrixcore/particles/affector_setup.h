#pragma once
// The set-ups of the shape and animation affectors, in the engine's call order, shared by every
// caller that builds them from arguments (the particle node wrapper and the particle actor).
#include <optional>

#include "platform/tamrixcore/particles/particle_affector.h"

namespace glimmora::tamrixcore {

// Sphere, hemisphere (and the circle of the wrapper): SetCenter, SetRadius, SetEmitterFromShell.
void SetUpRound(ParticleAffector& a, const maths::vector3& center, double radius, bool fromShell);
// SetCenter, SetRadius, SetLength, SetAngle, SetArcAngle, SetEmitterFromMode.
void SetUpCone(ParticleAffector& a, const maths::vector3& center, double radius, double angle, double length,
               double arcAngle, int emitFrom);
// SetCenter, SetWidth, SetHeight, SetDepth, SetEmiterFromMode.
void SetUpBox(ParticleAffector& a, const maths::vector3& center, double width, double height, double depth,
              int emitFrom);
// SetTiles, SetMode, SetCycles; the row when the mode is not 0 and both rows are given; the constant
// frame when asked and both values are given; the start frame when both values are given. The
// ranges are one-real values of data type 0.
struct AnimationSettings {
  maths::vector2 tiles{1.0f, 1.0f};
  double cycles = 1.0;
  int mode = 0;
  std::optional<double> minRow, maxRow;
  bool constantFrame = false;
  std::optional<double> minConstantFrame, maxConstantFrame, minStartFrame, maxStartFrame;
};
void SetUpAnimation(ParticleAffector& a, const AnimationSettings& s);

}  // namespace glimmora::tamrixcore
