// The update of live particles: affectors' per-second changes, the modifier's parameters over the
// life, gravity and forces, then what the renderer draws.
//
// The update runs in two steps: the ages first (deaths and rebirths in slot order, so the random
// numbers of rebirths come in the order they always did), then the motion and the appearance in
// runs of kRun particles, one quantity at a time. Each run first evaluates the parameters that vary
// from particle to particle (a curve or a random part) into their columns, one curve at a time;
// the other parameters fill their columns once for the whole update. Every particle's arithmetic is
// what it is one particle at a time: a term is left out only where it adds 0 or multiplies by 1
// (a birth value no particle has, a parameter at its neutral value).
#include <algorithm>
#include <array>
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

constexpr std::size_t kRun = 64;

// The parameters of one run of particles, a column of kRun values each. A parameter that does not
// vary between particles holds its one value in every row; without a modifier every parameter is
// neutral (1 for factors, else 0).
class RunParameters {
 public:
  RunParameters(const ParticleModifier* modifier, const ActiveParameters& active) : modifier_(modifier) {
    for (int p = 0; p < P::PARAM_MAX; ++p) {
      varies_[p] = modifier && active.on[p] && modifier->VariesPerParticle(p);
      neutral_[p] = !modifier || !active.on[p];
      const float shared = neutral_[p] ? (P::isFactor(p) ? 1.0f : 0.0f) : modifier->Evaluate(p, 0.0f, 0.0f);
      columns_[p].fill(shared);
    }
  }
  // Evaluates the varying parameters of the particles first..first+count (count <= kRun).
  void Fill(const ParticlePool& pool, const float* t, std::size_t first, std::size_t count) {
    for (int p = 0; p < P::PARAM_MAX; ++p)
      if (varies_[p]) modifier_->EvaluateEach(p, t, &pool.seed[first], columns_[p].data(), count);
  }
  const float* operator[](int p) const { return columns_[p].data(); }
  // At its neutral value for every particle (not active).
  bool neutral(int p) const { return neutral_[p]; }

 private:
  const ParticleModifier* modifier_;
  std::array<std::array<float, kRun>, P::PARAM_MAX> columns_;
  std::array<bool, P::PARAM_MAX> varies_{}, neutral_{};
};

// One run: the particles first..first+count, their life fractions and gradient colours.
struct Run {
  std::size_t first, count;
  const float* t;
  const maths::vector3* gradient;  // null without a gradient
};

// What the whole update shares.
struct StepContext {
  const ActiveParameters& active;
  const RunParameters& at;
  maths::vector3 gravity;
  const ParticleAffector* animation;
  int frames;
  float dt;
};

maths::vector3 Accelerations(const ParticlePool& pool, std::size_t i, std::size_t k, const StepContext& c) {
  const RunParameters& at = c.at;
  maths::vector3 a = c.gravity;
  if (pool.births.accelerated) a = a + pool.accelerationVector[i] + pool.direction[i] * pool.acceleration[i];
  a += maths::vector3(at[P::PARAM_EXTERNAL_FORCE_X][k], at[P::PARAM_EXTERNAL_FORCE_Y][k],
                      at[P::PARAM_EXTERNAL_FORCE_Z][k]);
  const float linear = at[P::PARAM_LINEAR_ACCEL][k], radial = at[P::PARAM_RADIAL_ACCEL][k],
              tangent = at[P::PARAM_TANGENTAL_ACCEL][k];
  if (linear != 0.0f) a += pool.direction[i] * linear;
  if (radial == 0.0f && tangent == 0.0f) return a;
  const maths::vector3& p = pool.position[i];
  const float length = glm::length(p);
  if (length <= 0.0f) return a;
  return a + p / length * radial + maths::vector3(-p.y, p.x, 0.0f) / length * tangent;
}

void Move(ParticlePool& pool, const Run& run, const StepContext& c) {
  const RunParameters& at = c.at;
  const float* damping = at[P::PARAM_DAMPING];
  const float* linearVelocity = at[P::PARAM_LINEAR_VELOCITY];
  for (std::size_t k = 0; k < run.count; ++k) {
    const std::size_t i = run.first + k;
    maths::vector3 v = pool.velocity[i] + Accelerations(pool, i, k, c) * c.dt;
    if (damping[k] != 0.0f) v *= std::max(0.0f, 1.0f - damping[k] * c.dt);
    pool.velocity[i] = v;
    pool.position[i] += (v + pool.direction[i] * linearVelocity[k]) * c.dt;
  }
  if (!pool.births.spinning && at.neutral(P::PARAM_ANGULAR_VELOCITY)) return;  // every angle stays
  const float* angular = at[P::PARAM_ANGULAR_VELOCITY];
  for (std::size_t k = 0; k < run.count; ++k) {
    const std::size_t i = run.first + k;
    pool.angle[i] += (pool.spin[i] + angular[k]) * c.dt;
  }
}

void Size(ParticlePool& pool, const Run& run, const StepContext& c) {
  const float* scale = c.at[P::PARAM_SCALE];
  float* size = &pool.size[run.first];
  const float* start = &pool.startSize[run.first];
  if (!pool.births.sizeChanging) {
    for (std::size_t k = 0; k < run.count; ++k) size[k] = std::max(0.0f, start[k]) * scale[k];
    return;
  }
  const float* change = &pool.sizeChange[run.first];
  const float* age = &pool.age[run.first];
  for (std::size_t k = 0; k < run.count; ++k)
    size[k] = std::max(0.0f, start[k] + change[k] * age[k]) * scale[k];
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

void Colour(ParticlePool& pool, const Run& run, const StepContext& c) {
  const RunParameters& at = c.at;
  const bool graded =
      c.active.on[P::PARAM_BRIGHTNESS] || c.active.on[P::PARAM_SATURATION] || c.active.on[P::PARAM_HUE];
  const float* colour = at[P::PARAM_COLOR];
  const float* alpha = at[P::PARAM_ALPHA];
  for (std::size_t k = 0; k < run.count; ++k) {
    const std::size_t i = run.first + k;
    maths::vector4 start = pool.startColor[i];
    if (pool.births.colorChanging) start = start + pool.colorChange[i] * pool.age[i];
    maths::vector3 rgb = maths::vector3(start) * colour[k];
    if (run.gradient) rgb *= run.gradient[k];
    if (graded) rgb = Grade(rgb, at[P::PARAM_BRIGHTNESS][k], at[P::PARAM_SATURATION][k], at[P::PARAM_HUE][k]);
    pool.color[i] = glm::clamp(maths::vector4(rgb, start.a * alpha[k]), 0.0f, 1.0f);
  }
}

void Turn(ParticlePool& pool, const Run& run, const StepContext& c) {
  const RunParameters& at = c.at;
  const float *x = at[P::PARAM_ROT_X], *y = at[P::PARAM_ROT_Y], *z = at[P::PARAM_ROT_Z],
              *angle = at[P::PARAM_ANGLE];
  for (std::size_t k = 0; k < run.count; ++k) {
    const std::size_t i = run.first + k;
    const maths::vector3& start = pool.startRotation[i];
    pool.rotation[i] = start + maths::vector3(x[k], y[k], z[k] + angle[k] + pool.angle[i] - start.z);
  }
}

// The frame of the sheet: fmod leaves a frame inside 0..frames as it is, so only those outside go
// through it.
void Frame(ParticlePool& pool, const Run& run, const StepContext& c) {
  const float* extra = c.at[P::PARAM_ANIMATION_FRAME];
  const ParticleAffector* anim = c.animation;
  const bool constant = anim && anim->GetConstantFrame().set;
  const float constantFrame = constant ? anim->GetConstantFrame().min.x : 0.0f;
  const float cycles = anim ? static_cast<float>(anim->GetCycles()) : 0.0f;
  const float frames = static_cast<float>(c.frames);
  for (std::size_t k = 0; k < run.count; ++k) {
    const std::size_t i = run.first + k;
    float frame = pool.startFrame[i] + extra[k];
    if (constant)
      frame = constantFrame + extra[k];
    else if (anim)
      frame += cycles * run.t[k] * frames;
    if (c.frames <= 0) {
      pool.frame[i] = 0.0f;
      continue;
    }
    frame = std::max(0.0f, frame);
    pool.frame[i] = frame < frames ? frame : std::fmod(frame, frames);
  }
}

// What a run goes through, one quantity at a time, in this order.
constexpr std::array kRunSteps = {&Move, &Size, &Colour, &Turn, &Frame};

// Ages every particle by dt; past its life a particle dies (normal), is born again in its slot
// (loop) or stays at the end of its life (live).
void Age(ParticlePool& pool, const EmitterSettings& s, float dt, int lifeType, ParticleRandom& random) {
  for (std::size_t i = 0; i < pool.Count();) {
    pool.age[i] += dt;
    if (pool.age[i] >= pool.life[i]) {
      if (lifeType == 0) {
        pool.Remove(i);
        continue;
      }
      if (lifeType == 1) SpawnParticle(s, random, pool, i);
    }
    ++i;
  }
}

}  // namespace

void StepParticles(ParticlePool& pool, const EmitterSettings& s, const ParticleModifier* modifier, float dt,
                   int lifeType, ParticleRandom& random) {
  Age(pool, s, dt, lifeType, random);
  if (pool.Count() == 0) return;
  const ActiveParameters active = ActiveParameters::Of(modifier);
  RunParameters params(modifier, active);
  const maths::vector3 gravity = modifier ? modifier->GetGravity() : maths::vector3(0.0f);
  const StepContext context{active, params, gravity, s.Of(EA_PARTICLE_ANIMATION), s.FrameCount(), dt};
  std::array<float, kRun> t;
  std::array<maths::vector3, kRun> gradient;
  for (std::size_t first = 0; first < pool.Count(); first += kRun) {
    const Run run{first, std::min(kRun, pool.Count() - first), t.data(),
                  active.gradient ? gradient.data() : nullptr};
    for (std::size_t k = 0; k < run.count; ++k)
      t[k] = std::min(1.0f, pool.age[first + k] / pool.life[first + k]);
    params.Fill(pool, t.data(), first, run.count);
    if (active.gradient) modifier->InterpolateColorEach(t.data(), gradient.data(), run.count);
    for (const auto step : kRunSteps) step(pool, run, context);
  }
}

}  // namespace glimmora::tamrixcore
