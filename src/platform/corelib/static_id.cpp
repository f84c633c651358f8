#include "platform/corelib/static_id.h"

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "runtime/runtime.h"

namespace glimmora::corelib {

namespace {

// Two hex digits per byte, so that an id takes eight lookups per number.
struct HexPairs {
  char digits[256][2];
  constexpr HexPairs() : digits() {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      digits[b][0] = kDigits[b >> 4];
      digits[b][1] = kDigits[b & 0xf];
    }
  }
};
constexpr HexPairs kHexPairs;

void WriteHex(std::uint64_t n, char* sixteen) {
  for (int i = 14; i >= 0; i -= 2, n >>= 8) std::memcpy(sixteen + i, kHexPairs.digits[n & 0xff], 2);
}

}  // namespace

StaticIds::StaticIds() {
  std::random_device device;
  std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  prefix_ = seed;
  WriteHex(prefix_, prefixText_);
}

std::string StaticIds::Next() {
  // Two 64-bit numbers as 16 lower-case hex digits each; ids are made for every object, so this
  // stays off the formatted-print path and the prefix's digits are written once.
  std::string text(32, '0');
  std::memcpy(text.data(), prefixText_, sizeof prefixText_);
  WriteHex(++counter_, text.data() + 16);
  return text;
}

std::string GenerateStaticID() {
  return runtime::Current().Get<StaticIds>().Next();
}

}  // namespace glimmora::corelib
