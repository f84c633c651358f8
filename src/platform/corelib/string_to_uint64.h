#pragma once
// ConvertStringToUInt64 of the core library's Utility: decimal text to an unsigned 64-bit value.
// Accepts all twenty digits ("18446744073709551615" is the all-ones mask) and the exponent form that
// older files hold ("1.844674407371e+19", %.14g). A value in exponent form that lies above the
// largest mask only by the rounding of its last written digit is the all-ones mask. Text that
// is no whole non-negative number, or a larger one, answers absent with a logged error.
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmora::corelib {

std::optional<std::uint64_t> ConvertStringToUInt64(std::string_view text);

}  // namespace glimmora::corelib
