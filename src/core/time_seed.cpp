/*
 * Turns a time in seconds into a small number by reversing its decimal text; 1200 gives 21.
 */
#include "core/time_seed.h"

#include <algorithm>
#include <string>

namespace glimmora::core {

std::uint64_t TimeSeed(std::int64_t seconds) {
  std::string digits = std::to_string(seconds < 0 ? -seconds : seconds);
  std::reverse(digits.begin(), digits.end());
  digits.resize(std::min<std::size_t>(digits.size(), 6));
  return std::stoull(digits);
}

}  // namespace glimmora::core
