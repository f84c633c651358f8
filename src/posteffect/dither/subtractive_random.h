#pragma once
// The dither's random numbers: a subtractive generator (Knuth's, lagged 55 and 24) over whole
// numbers in 0 .. MBIG - 1, seeded as "Random(seed)", drawing a whole number ("InternalSample") or a
// real in [0, 1) ("Sample"). 32-bit signed arithmetic throughout; one seed gives one sequence.
#include <array>
#include <cstdint>

namespace glimmora::posteffect {

class SubtractiveRandom {
 public:
  static constexpr std::int32_t kMbig = 2147483647;
  static constexpr std::int32_t kMseed = 161803398;

  explicit SubtractiveRandom(std::int32_t seed) { Random(seed); }

  void Random(std::int32_t seed);
  std::int32_t InternalSample();
  double Sample() { return InternalSample() * (1.0 / kMbig); }

 private:
  std::array<std::int32_t, 56> state_{};
  int next_ = 0, nextLagged_ = 21;
};

}  // namespace glimmora::posteffect
