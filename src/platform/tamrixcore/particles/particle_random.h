#pragma once
// The particle system's random numbers: a seedable generator per emitter, so that a seed gives the
// same particles on every run.
#include <cstdint>
#include <random>

#include "maths/maths.h"

namespace glimmora::tamrixcore {

class ParticleRandom {
 public:
  static constexpr std::uint32_t kDefaultSeed = 5489u;
  explicit ParticleRandom(std::uint32_t seed = kDefaultSeed) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
  float Between(float a, float b) { return a + (b - a) * Unit(); }
  std::uint32_t Bits() { return engine_(); }

 private:
  std::mt19937 engine_;
};

// A particle's random number for a parameter, in [0, 1): derived from the particle's seed, so that
// each particle keeps one number per parameter for its whole life without storing them.
inline float ParameterRandom(std::uint32_t seed, int param) {
  std::uint32_t h = seed ^ (0x9E3779B9u * static_cast<std::uint32_t>(param + 1));
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace glimmora::tamrixcore
