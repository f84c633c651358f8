/*
 * Fills a table from a seed, then draws each number as the wrapped difference of two entries and
 * stores it back, so every draw changes what later ones see.
 */
#include "posteffect/dither/subtractive_random.h"

#include <cstdlib>

namespace glimmora::posteffect {
namespace {

// Operands in 0 .. kMbig - 1 differ by less than kMbig, so their difference fits and one addition
// restores the range: -5 becomes 2147483642.
std::int32_t Wrapped(std::int32_t value) {
  return value < 0 ? value + SubtractiveRandom::kMbig : value;
}

}  // namespace

void SubtractiveRandom::Random(std::int32_t seed) {
  state_.fill(0);
  // The magnitude of the most negative seed does not fit: take the largest.
  const std::int32_t magnitude = seed == INT32_MIN ? kMbig : std::abs(seed);
  std::int32_t mj = Wrapped(kMseed - magnitude);
  state_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    const int ii = (21 * i) % 55;
    state_[ii] = mk;
    mk = Wrapped(mj - mk);
    mj = state_[ii];
  }
  for (int round = 0; round < 4; ++round)
    for (int j = 0; j < 55; ++j) state_[j] = Wrapped(state_[j] - state_[(j + 31) % 55]);
  next_ = 0;
  nextLagged_ = 21;
}

std::int32_t SubtractiveRandom::InternalSample() {
  const std::int32_t r = Wrapped(state_[next_] - state_[nextLagged_]);
  state_[next_] = r;
  next_ = next_ == 55 ? 0 : next_ + 1;
  nextLagged_ = nextLagged_ == 55 ? 0 : nextLagged_ + 1;
  return r;
}

}  // namespace glimmora::posteffect
