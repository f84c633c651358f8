#pragma once
#include "core/value_names.h"
// SharedRandom: the runtime's shared pseudo-random generator, the one that script code's random
// draws use (the desktop sound simulation, effects' random choices). A service of the runtime;
// the camera entry seeds it from the time at load, tests seed it for a repeatable run.
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace glimmora::core {

class SharedRandom {
 public:
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform draw in [0, 1).
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // A uniform integer in the closed range [low, high]; low when the range is empty.
  std::int64_t UniformInt(std::int64_t low, std::int64_t high) {
    if (high <= low) return low;
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
  }
  // Shuffles in place by h = floor(n x 0.8) swaps: the entries from a random offset in [0, n - h]
  // onwards each change places with a uniformly drawn entry. A single entry never moves.
  template <class T>
  void PartialShuffle(std::vector<T>& entries) {
    const auto n = static_cast<std::int64_t>(entries.size());
    const auto h = static_cast<std::int64_t>(static_cast<double>(n) * 0.8);
    if (h == 0) return;
    const std::int64_t offset = UniformInt(0, n - h);
    for (std::int64_t i = 1; i <= h; ++i) {
      const std::int64_t j = UniformInt(1, n);
      std::swap(entries[static_cast<std::size_t>(i + offset - 1)], entries[static_cast<std::size_t>(j - 1)]);
    }
  }
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_{std::mt19937_64::default_seed};
};

}  // namespace glimmora::core
