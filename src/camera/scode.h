#pragma once
// scode: the table of debug codes.
#include <cstdint>

namespace glimmora::camera::scode {

inline constexpr std::int64_t TEST_DEBUG = 1;

}  // namespace glimmora::camera::scode
