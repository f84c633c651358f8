#pragma once
#include "core/value_names.h"
// SharedRandom: the runtime's shared pseudo-random generator, the one that script code's random
// draws use (the desktop sound simulation, effects' random choices). A service of the runtime;
// the camera entry seeds it from the time at load, tests seed it for a repeatable run.
#include <cstdint>
#include <random>

namespace glimmora::core {

class SharedRandom {
 public:
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform draw in [0, 1).
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_{std::mt19937_64::default_seed};
};

}  // namespace glimmora::core
