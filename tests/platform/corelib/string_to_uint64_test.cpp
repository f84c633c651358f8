#include "platform/corelib/string_to_uint64.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/corelib/log.h"

namespace glimmora::corelib {
namespace {

constexpr std::uint64_t kAllOnes = std::numeric_limits<std::uint64_t>::max();

TEST(ConvertStringToUInt64, DecimalDigitsAndTheExponentFormOfOldFiles) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"18446744073709551615", kAllOnes},  // all twenty digits
      {"0", 0},
      {"1", 1},
      {"  4294967296 ", 4294967296ull},
      {"+7", 7},
      {"0000000000000000000001", 1},        // leading zeros carry nothing
      {"9223372036854775808", 1ull << 63},  // above the signed range
      {"18446744073709551614", kAllOnes - 1},
      // %.14g of a mask, as older files wrote it: the exact value where it is whole...
      {"4.2949672960000e+09", 4294967296ull},
      {"1e3", 1000},
      {"1.5E2", 150},
      {"10.0", 10},
      // ...and the all-ones mask where only the rounding of the last digit lies above it.
      {"1.844674407371e+19", kAllOnes},
      {"1.8446744073710e+19", kAllOnes},
      {"1.8446744073709552e+19", kAllOnes},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ConvertStringToUInt64(text), expected) << text;
}

TEST(ConvertStringToUInt64, WhatIsNoUnsigned64BitNumberIsRefused) {
  for (const char* text :
       {"", " ", "-1", "abc", "12abc", "1.5", "0.5e0", "18446744073709551616", "99999999999999999999",
        "1.9e+19", "1e20", "1e", "1e+", "0x10", "1e99999", "18446744073709551615 5", "."}) {
    LogCapture log;
    EXPECT_EQ(ConvertStringToUInt64(text), std::nullopt) << '"' << text << '"';
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ConvertStringToUInt64")) << text;
  }
}

}  // namespace
}  // namespace glimmora::corelib
