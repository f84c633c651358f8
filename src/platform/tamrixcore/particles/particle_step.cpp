// The update of live particles: affectors' per-second changes, the modifier's parameters over the
// life, gravity and forces, then what the renderer draws.
#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/particles/emitter_settings.h"

namespace glimmora::tamrixcore {

using P = ParticleModifier;

ActiveParameters ActiveParameters::Of(const ParticleModifier* m) {
  ActiveParameters a;
  if (!m) return a;
  for (int p = 0; p < P::PARAM_MAX; ++p) a.on[p] = m->isActive(p);
  a.gradient = m->HasColorGradient();
  return a;
}

namespace {

// The parameters of one particle at one moment.
struct Sampler {
  const ParticleModifier* modifier;
  const ActiveParameters& active;
  float t;
  std::uint32_t seed;
  float operator()(int p) const {
    if (!active.on[p]) return P::isFactor(p) ? 1.0f : 0.0f;  // folded: p is a constant at every call
    return modifier->Evaluate(p, t, seed);
  }
};

maths::vector3 Accelerations(const ParticlePool& pool, std::size_t i, const Sampler& at,
                             const maths::vector3& gravity) {
  maths::vector3 a = gravity + pool.accelerationVector[i] + pool.direction[i] * pool.acceleration[i];
  a += maths::vector3(at(P::PARAM_EXTERNAL_FORCE_X), at(P::PARAM_EXTERNAL_FORCE_Y),
                      at(P::PARAM_EXTERNAL_FORCE_Z));
  const float linear = at(P::PARAM_LINEAR_ACCEL), radial = at(P::PARAM_RADIAL_ACCEL),
              tangent = at(P::PARAM_TANGENTAL_ACCEL);
  if (linear != 0.0f) a += pool.direction[i] * linear;
  if (radial == 0.0f && tangent == 0.0f) return a;
  const maths::vector3& p = pool.position[i];
  const float length = glm::length(p);
  if (length <= 0.0f) return a;
  return a + p / length * radial + maths::vector3(-p.y, p.x, 0.0f) / length * tangent;
}

// Brightness scales, saturation mixes from the grey of the colour, hue turns the colour about the
// grey axis (a turn is 1).
maths::vector3 Grade(maths::vector3 c, float brightness, float saturation, float hue) {
  const float grey = glm::dot(c, maths::vector3(0.299f, 0.587f, 0.114f));
  c = glm::mix(maths::vector3(grey), c, saturation) * brightness;
  if (hue != 0.0f) {
    const float angle = hue * 6.2831853f, k = 0.57735027f;
    const maths::vector3 axis(k), cross = glm::cross(axis, c);
    c = c * std::cos(angle) + cross * std::sin(angle) + axis * glm::dot(axis, c) * (1.0f - std::cos(angle));
  }
  return c;
}

void Appearance(ParticlePool& pool, std::size_t i, const Sampler& at, const ParticleModifier* modifier,
                const EmitterSettings& s, int frames) {
  const float age = pool.age[i];
  pool.size[i] = std::max(0.0f, pool.startSize[i] + pool.sizeChange[i] * age) * at(P::PARAM_SCALE);
  maths::vector4 c = pool.startColor[i] + pool.colorChange[i] * age;
  maths::vector3 rgb = maths::vector3(c) * at(P::PARAM_COLOR);
  if (at.active.gradient) rgb *= modifier->InterpolateColor(at.t);
  if (at.active.on[P::PARAM_BRIGHTNESS] || at.active.on[P::PARAM_SATURATION] || at.active.on[P::PARAM_HUE])
    rgb = Grade(rgb, at(P::PARAM_BRIGHTNESS), at(P::PARAM_SATURATION), at(P::PARAM_HUE));
  pool.color[i] = glm::clamp(maths::vector4(rgb, c.a * at(P::PARAM_ALPHA)), 0.0f, 1.0f);
  pool.rotation[i] = pool.startRotation[i] + maths::vector3(at(P::PARAM_ROT_X), at(P::PARAM_ROT_Y),
                                                            at(P::PARAM_ROT_Z) + at(P::PARAM_ANGLE) +
                                                                pool.angle[i] - pool.startRotation[i].z);
  const ParticleAffector* anim = s.Of(EA_PARTICLE_ANIMATION);
  float frame = pool.startFrame[i] + at(P::PARAM_ANIMATION_FRAME);
  if (anim && anim->GetConstantFrame().set)
    frame = anim->GetConstantFrame().min.x + at(P::PARAM_ANIMATION_FRAME);
  else if (anim)
    frame += static_cast<float>(anim->GetCycles()) * at.t * static_cast<float>(frames);
  pool.frame[i] = frames > 0 ? std::fmod(std::max(0.0f, frame), static_cast<float>(frames)) : 0.0f;
}

void Move(ParticlePool& pool, std::size_t i, const Sampler& at, const maths::vector3& gravity, float dt) {
  pool.velocity[i] += Accelerations(pool, i, at, gravity) * dt;
  const float damping = at(P::PARAM_DAMPING);
  if (damping != 0.0f) pool.velocity[i] *= std::max(0.0f, 1.0f - damping * dt);
  pool.position[i] += (pool.velocity[i] + pool.direction[i] * at(P::PARAM_LINEAR_VELOCITY)) * dt;
  pool.angle[i] += (pool.spin[i] + at(P::PARAM_ANGULAR_VELOCITY)) * dt;
}

}  // namespace

void StepParticles(ParticlePool& pool, const EmitterSettings& s, const ParticleModifier* modifier, float dt,
                   int lifeType, ParticleRandom& random) {
  const ActiveParameters active = ActiveParameters::Of(modifier);
  const maths::vector3 gravity = modifier ? modifier->GetGravity() : maths::vector3(0.0f);
  const int frames = s.FrameCount();
  for (std::size_t i = 0; i < pool.Count();) {
    pool.age[i] += dt;
    if (pool.age[i] >= pool.life[i]) {
      if (lifeType == 0) {  // normal: the particle dies
        pool.Remove(i);
        continue;
      }
      if (lifeType == 1) SpawnParticle(s, random, pool, i);  // loop: reborn in its slot
    }
    const float t = std::min(1.0f, pool.age[i] / pool.life[i]);
    const Sampler at{modifier, active, t, pool.seed[i]};
    Move(pool, i, at, gravity, dt);
    Appearance(pool, i, at, modifier, s, frames);
    ++i;
  }
}

}  // namespace glimmora::tamrixcore
