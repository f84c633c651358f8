#include "blueprint_nodes/controlflow/numeric_inputs.h"

#include <algorithm>
#include <cmath>

namespace glimmora::blueprint {

double NumberOrZero(const value::Value& input) {
  const std::optional<double> number = input.asNumber();
  return number && std::isfinite(*number) ? *number : 0.0;
}

std::int64_t IntegerOrZero(const value::Value& input) {
  if (const std::optional<std::int64_t> whole = input.asInteger()) return *whole;
  constexpr double kLimit = 9007199254740992.0;  // 2^53
  return static_cast<std::int64_t>(std::clamp(std::trunc(NumberOrZero(input)), -kLimit, kLimit));
}

}  // namespace glimmora::blueprint
