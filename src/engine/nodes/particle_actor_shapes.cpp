// The particle actor's animation and start-shape affectors.
#include "engine/nodes/particle_actor.h"
#include "platform/tamrixcore/particles/affector_setup.h"

namespace glimmora::engine {

namespace tc = tamrixcore;

// The common first step of the affectors below: asks the emitter for an affector of the given code
// and lists it. A null result means the caller has nothing to set up.
tc::AffectorPtr ParticleActor::NewAffector(int code) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(code) : nullptr;
  // Runs before the caller applies any settings, and also receives a null affector when there is
  // no emitter.
  List(code, a);
  return a;
}

void ParticleActor::AddAnimationAffector(const tc::AnimationSettings& settings) {
  if (tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_ANIMATION)) SetUpAnimation(*a, settings);
}

void ParticleActor::AddSphereAffector(const maths::vector3& center, double radius, bool emitFromShell) {
  if (tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_SPHERE)) SetUpRound(*a, center, radius, emitFromShell);
}

void ParticleActor::AddHeimiSphereAffector(const maths::vector3& center, double radius, bool emitFromShell) {
  // Shares SetUpRound with the sphere; only the affector code tells the two shapes apart.
  if (tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_HEMISPHERE))
    SetUpRound(*a, center, radius, emitFromShell);
}

// The circle's third argument goes to the emit-from-mode setter: 0 the disc, 1 its rim.
void ParticleActor::AddCircleAffector(const maths::vector3& center, double radius, int emitFrom) {
  // The circle sets its values directly, because its mode is an int and SetUpRound is given a
  // shell flag by the other round shapes.
  tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_CIRCLE);
  if (!a) return;
  a->SetCenter(center);
  a->SetRadius(radius);
  a->SetEmiterFromMode(emitFrom);
}

void ParticleActor::AddConeAffector(const maths::vector3& center, double radius, double angle, double length,
                                    double arcAngle, int emitMode) {
  if (tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_CONE))
    SetUpCone(*a, center, radius, angle, length, arcAngle, emitMode);
}

void ParticleActor::AddBoxAffector(const maths::vector3& center, double width, double height, double depth,
                                   int emitMode) {
  // emitMode is handed on unchanged, as for the cone; no range check happens here.
  if (tc::AffectorPtr a = NewAffector(tc::EA_PARTICLE_BOX))
    SetUpBox(*a, center, width, height, depth, emitMode);
}

}  // namespace glimmora::engine
