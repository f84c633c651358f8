#pragma once
// The seed the entry gives the shared random generator at load: the decimal text of the time in
// whole seconds, reversed, and its first six characters read as a number. So the seed is the six
// lowest decimal digits of the time, last digit first (123456 gives 654321).
#include <cstdint>

namespace glimmora::core {

std::uint64_t TimeSeed(std::int64_t seconds);

}  // namespace glimmora::core
