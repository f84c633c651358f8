// Birth of particles: the affectors in force give each new particle its values.
#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/particles/emitter_settings.h"

namespace glimmora::tamrixcore {

// The result points into the affectors without owning them, so they must outlive it. Of two
// enabled affectors of one kind the later wins, and so does the later of two shapes of different
// kinds: a sphere followed by a cone emits from the cone.
EmitterSettings EmitterSettings::Gather(const std::vector<AffectorPtr>& affectors) {
  EmitterSettings s;
  for (const AffectorPtr& a : affectors) {
    if (!a->isEnabled() || a->GetKind() < 0 || a->GetKind() >= EA_PARTICLE_COUNT) continue;
    s.byKind[a->GetKind()] = a.get();
    if (a->isShape()) s.shape = a.get();
  }
  return s;
}

// Draws one random number for each component from 0 to dataType and leaves the rest at the
// fallback: with dataType 0, a range of 0.2 to 0.4 and a fallback of all ones, the result may be
// (0.3, 1, 1, 1). Without a set range it draws none, so adding an affector shifts all later random
// numbers of the emitter.
maths::vector4 EmitterSettings::Draw(int kind, ParticleRandom& random, const maths::vector4& fallback) const {
  const ParticleAffector* a = byKind[kind];
  if (!a || !a->GetRange().set) return fallback;
  const ParticleRange& r = a->GetRange();
  maths::vector4 v = fallback;
  for (int c = 0; c <= r.dataType; ++c) v[c] = random.Between(r.min[c], r.max[c]);
  return v;
}

float EmitterSettings::DrawScalar(int kind, ParticleRandom& random, float fallback) const {
  return Draw(kind, random, maths::vector4(fallback)).x;
}

std::size_t EmitterSettings::MaxParticles() const {
  const ParticleAffector* a = byKind[EA_PARTICLE_MAX_SIZE];
  if (!a || !a->GetRange().set) return kDefaultMaxParticles;
  // Clamped before the cast, since a negative float has no defined value as an unsigned integer.
  return static_cast<std::size_t>(
      std::clamp(a->GetRange().max.x, 0.0f, static_cast<float>(kParticleCeiling)));
}

int EmitterSettings::FrameCount() const {
  const ParticleAffector* a = byKind[EA_PARTICLE_ANIMATION];
  if (!a) return 1;
  const maths::vector2 tiles = a->AnimationTiles();
  // A sheet of 4 by 2 tiles has 8 frames in mode 0 and 4 in the others.
  return static_cast<int>(a->GetMode() != 0 ? tiles.x : tiles.x * tiles.y);
}

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A direction no further than `spread` degrees from `axis`, uniform over the cap.
maths::vector3 NoisyAxis(const maths::vector3& axis, float spread, ParticleRandom& random) {
  if (spread <= 0.0f) return axis;
  const float cosMax = std::cos(spread * kDegrees);
  // Equal steps of z cut equal areas from a sphere, so drawing the cosine rather than the angle
  // keeps directions from crowding at the axis.
  const float z = random.Between(cosMax, 1.0f), phi = random.Between(0.0f, 6.2831853f);
  const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const maths::vector3 up = glm::normalize(axis);
  // The helper must not be parallel to the axis, or the cross product is zero and normalizing it
  // gives NaN; the common +y axis therefore takes x.
  const maths::vector3 helper = std::abs(up.y) < 0.9f ? maths::vector3(0, 1, 0) : maths::vector3(1, 0, 0);
  const maths::vector3 u = glm::normalize(glm::cross(helper, up)), v = glm::cross(up, u);
  return up * z + (u * std::cos(phi) + v * std::sin(phi)) * s;
}

void SpawnBirthValues(const EmitterSettings& s, ParticleRandom& rnd, ParticlePool& p, std::size_t i) {
  // StepParticles divides the age by the life, so it must stay above zero.
  p.life[i] = std::max(1e-3f, s.DrawScalar(EA_PARTICLE_LIFE, rnd, 1.0f));
  p.startSize[i] = std::max(0.0f, s.DrawScalar(EA_PARTICLE_SIZE, rnd, 0.1f));
  p.sizeChange[i] = s.DrawScalar(EA_PARTICLE_SIZE_CURVATURE, rnd, 0.0f);
  p.startColor[i] = glm::clamp(s.Draw(EA_PARTICLE_COLOR, rnd, maths::vector4(1.0f)), 0.0f, 1.0f);
  p.colorChange[i] = s.Draw(EA_PARTICLE_COLOR_CURVATURE, rnd, maths::vector4(0.0f));
  p.spin[i] = s.DrawScalar(EA_PARTICLE_SPIN, rnd, 0.0f);
  p.startRotation[i] = maths::vector3(s.Draw(EA_PARTICLE_ROTATION, rnd, maths::vector4(0.0f)));
  p.stretch[i] = s.DrawScalar(EA_PARTICLE_STRETCH, rnd, 1.0f);
  p.disturbance[i] = s.DrawScalar(EA_PARTICLE_DISTRUBANCE, rnd, 0.0f);
  const ParticleAffector* accel = s.Of(EA_PARTICLE_ACCELERATION);
  // A vector range fills accelerationVector and a smaller one only the amount along the direction;
  // the other is zeroed, so Accelerations can add both.
  const bool vectorAccel = accel && accel->GetRange().dataType >= DST_VECTOR3;
  const maths::vector4 a = s.Draw(EA_PARTICLE_ACCELERATION, rnd, maths::vector4(0.0f));
  p.acceleration[i] = vectorAccel ? 0.0f : a.x;
  p.accelerationVector[i] = vectorAccel ? maths::vector3(a) : maths::vector3(0.0f);
  p.seed[i] = rnd.Bits();
  // The flags are only ever raised here, because other live particles may still need the term when
  // this one does not.
  p.births.accelerated |= p.acceleration[i] != 0.0f || p.accelerationVector[i] != maths::vector3(0.0f);
  p.births.sizeChanging |= p.sizeChange[i] != 0.0f;
  p.births.colorChanging |= p.colorChange[i] != maths::vector4(0.0f);
  p.births.spinning |= p.spin[i] != 0.0f;
}

float StartFrame(const EmitterSettings& s, ParticleRandom& rnd) {
  const ParticleAffector* anim = s.Of(EA_PARTICLE_ANIMATION);
  float frame = s.DrawScalar(EA_PARTICLE_ANIMATION_START_FRAME, rnd, 0.0f);
  // The animation's own start range overrides the separate start frame affector, whose number has
  // been drawn all the same.
  if (anim && anim->GetStartFrame().set)
    frame = rnd.Between(anim->GetStartFrame().min.x, anim->GetStartFrame().max.x);
  if (anim && anim->GetMode() != 0 && anim->GetRow().set) {
    // The 0.999 gives the last row its share: rows 0 to 1 draw from 0 up to 1.999, and floor makes
    // that 0 or 1 about equally often.
    const float row = std::floor(rnd.Between(anim->GetRow().min.x, anim->GetRow().max.x + 0.999f));
    frame += std::clamp(row, 0.0f, anim->AnimationTiles().y - 1.0f) * anim->AnimationTiles().x;
  }
  return frame;
}

}  // namespace

// Slot i must already exist. Age also calls this to refill a dead particle's slot, so every array
// has to be written or the old particle's value lives on. The order of the draws is part of what a
// seed means: moving one changes all particles after it.
void SpawnParticle(const EmitterSettings& s, ParticleRandom& rnd, ParticlePool& p, std::size_t i) {
  SpawnBirthValues(s, rnd, p, i);
  p.startFrame[i] = StartFrame(s, rnd);
  maths::vector3 position, direction;
  SampleStartShape(s.shape, rnd, position, direction);
  const float noise = s.DrawScalar(EA_PARTICLE_POSITION_NOISE, rnd, 0.0f);
  if (noise != 0.0f)
    position +=
        maths::vector3(rnd.Between(-noise, noise), rnd.Between(-noise, noise), rnd.Between(-noise, noise));
  // Turned before direction and velocity are stored, so that both follow the noisy axis.
  direction = NoisyAxis(direction, s.DrawScalar(EA_PARTICLE_AXIS_NOISE, rnd, 0.0f), rnd);
  p.origin[i] = p.position[i] = position;
  p.direction[i] = direction;
  p.velocity[i] = direction * s.DrawScalar(EA_PARTICLE_SPEED, rnd, 1.0f);
  p.age[i] = 0.0f;
  // The angle starts at the z rotation, which Turn subtracts again: a start of 30 degrees gives 30
  // + 30 - 30 = 30, not 60.
  p.angle[i] = p.startRotation[i].z;
  p.size[i] = p.startSize[i];
  p.color[i] = p.startColor[i];
  p.rotation[i] = p.startRotation[i];
  p.frame[i] = p.startFrame[i];
}

}  // namespace glimmora::tamrixcore
