/*
 * Turns plain arguments into the setter calls of one affector, which the caller has already made
 * with a fitting kind. The functions keep no state, and optional animation ranges that are
 * incomplete are skipped.
 */
#include "platform/tamrixcore/particles/affector_setup.h"

namespace glimmora::tamrixcore {

void SetUpRound(ParticleAffector& a, const maths::vector3& center, double radius, bool fromShell) {
  a.SetCenter(center);
  a.SetRadius(radius);
  a.SetEmitterFromShell(fromShell);
}

void SetUpCone(ParticleAffector& a, const maths::vector3& center, double radius, double angle, double length,
               double arcAngle, int emitFrom) {
  a.SetCenter(center);
  a.SetRadius(radius);
  a.SetLength(length);
  a.SetAngle(angle);
  a.SetArcAngle(arcAngle);
  a.SetEmitterFromMode(emitFrom);
}

void SetUpBox(ParticleAffector& a, const maths::vector3& center, double width, double height, double depth,
              int emitFrom) {
  a.SetCenter(center);
  a.SetWidth(width);
  a.SetHeight(height);
  a.SetDepth(depth);
  a.SetEmiterFromMode(emitFrom);
}

void SetUpAnimation(ParticleAffector& a, const AnimationSettings& s) {
  // Fills all four components with the one value, since the range setters take vectors.
  auto one = [](double v) { return maths::vector4(static_cast<float>(v)); };
  a.SetTiles(s.tiles);
  a.SetMode(s.mode);
  a.SetCycles(s.cycles);
  // Half a range is ignored: with minRow given and maxRow empty, SetRow is not called and the
  // affector keeps the row it had.
  if (s.mode != 0 && s.minRow && s.maxRow) a.SetRow(0, one(*s.minRow), one(*s.maxRow));
  if (s.constantFrame && s.minConstantFrame && s.maxConstantFrame)
    a.SetConstantFrame(0, one(*s.minConstantFrame), one(*s.maxConstantFrame));
  if (s.minStartFrame && s.maxStartFrame) a.SetStartFrame(0, one(*s.minStartFrame), one(*s.maxStartFrame));
}

}  // namespace glimmora::tamrixcore
