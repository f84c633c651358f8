#pragma once
#include "core/value_names.h"
// clamp of the maths library. The lower bound is tested first, so with minValue above maxValue the
// answer is minValue for v below minValue and maxValue otherwise (unlike std::clamp, never undefined).
#include <type_traits>

namespace glimmora::core {

template <class T>
constexpr T clamp(T v, T minValue, T maxValue) {
  static_assert(std::is_arithmetic_v<T>, "clamp takes numbers");
  if (v < minValue) return minValue;
  if (v > maxValue) return maxValue;
  return v;
}

}  // namespace glimmora::core
