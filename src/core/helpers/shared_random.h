#pragma once
// SharedRandom: the runtime's shared pseudo-random generator, the one source that the dynamic side's
// random draws take (the desktop sound players' simulated playback among them). A service of the
// runtime: seeded from the system's entropy when it is made, re-seeded by hosts and tests that want
// a repeatable run (runtime.Get<core::SharedRandom>().Seed(7)).
#include <cstdint>
#include <random>

namespace glimmora::core {

class SharedRandom {
 public:
  SharedRandom() : engine_(std::random_device{}()) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform draw in [0, 1).
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace glimmora::core
