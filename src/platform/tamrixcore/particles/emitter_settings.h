#pragma once
// What a CPU emitter's affectors say, gathered once per update: for each kind the last enabled
// affector made for it (later affectors of a kind override earlier ones while enabled), and the
// start shape in force (the last enabled shape affector).
#include <array>

#include "platform/tamrixcore/particles/particle_affector.h"
#include "platform/tamrixcore/particles/particle_modifier.h"
#include "platform/tamrixcore/particles/particle_pool.h"
#include "platform/tamrixcore/particles/particle_random.h"

namespace glimmora::tamrixcore {

struct EmitterSettings {
  std::array<const ParticleAffector*, EA_PARTICLE_COUNT> byKind{};
  const ParticleAffector* shape = nullptr;

  static EmitterSettings Gather(const std::vector<AffectorPtr>& affectors);
  const ParticleAffector* Of(int kind) const { return byKind[kind]; }
  // A range affector's value for a new particle: each component drawn between its ends; `fallback`
  // when no affector of the kind is in force or its range was never set.
  maths::vector4 Draw(int kind, ParticleRandom& random, const maths::vector4& fallback) const;
  float DrawScalar(int kind, ParticleRandom& random, float fallback) const;
  // The greatest number of live particles.
  std::size_t MaxParticles() const;
  // The animation's frames per cycle, and whether the sheet plays one row.
  int FrameCount() const;
};

// Gives the particle in slot i its birth values (the slot must exist).
void SpawnParticle(const EmitterSettings& settings, ParticleRandom& random, ParticlePool& pool,
                   std::size_t i);
// The start point and direction of a new particle from the shape in force.
void SampleStartShape(const ParticleAffector* shape, ParticleRandom& random, maths::vector3& position,
                      maths::vector3& direction);

// Which of the modifier's parameters differ from their neutral value, so that the update
// evaluates only those.
struct ActiveParameters {
  std::array<bool, ParticleModifier::PARAM_MAX> on{};
  bool gradient = false;
  static ActiveParameters Of(const ParticleModifier* modifier);
};

// Advances every live particle by dt seconds; particles past their life are removed, reborn in
// their slot (loop) or held at the end of their life (live) by the life type.
void StepParticles(ParticlePool& pool, const EmitterSettings& settings, const ParticleModifier* modifier,
                   float dt, int lifeType, ParticleRandom& random);

}  // namespace glimmora::tamrixcore
