/*
 * Makes each change of length to all the arrays together, so that one index names the same
 * particle in every one.
 */
#include "platform/tamrixcore/particles/particle_pool.h"

namespace glimmora::tamrixcore {
namespace {

// Applies f to every array of the pool.
template <class F>
void ForEachArray(ParticlePool& p, F&& f) {
  // An array added to the pool belongs here too, or its length drifts from Count().
  f(p.origin), f(p.direction), f(p.life), f(p.startSize), f(p.startColor), f(p.startRotation);
  f(p.spin), f(p.acceleration), f(p.accelerationVector), f(p.sizeChange), f(p.colorChange);
  f(p.stretch), f(p.disturbance), f(p.startFrame), f(p.seed), f(p.position), f(p.velocity), f(p.age);
  f(p.size), f(p.angle), f(p.frame), f(p.rotation), f(p.color);
}

}  // namespace

void ParticlePool::Resize(std::size_t n) {
  ForEachArray(*this, [n](auto& v) { v.resize(n); });
  if (n == 0) births = {};
}

void ParticlePool::Reserve(std::size_t n) {
  ForEachArray(*this, [n](auto& v) { v.reserve(n); });
}

// Needs i below Count(); a forward walk must look at slot i again afterwards.
void ParticlePool::Remove(std::size_t i) {
  ForEachArray(*this, [i](auto& v) {
    v[i] = v.back();
    v.pop_back();
  });
}

}  // namespace glimmora::tamrixcore
