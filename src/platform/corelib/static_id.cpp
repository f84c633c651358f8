#include "platform/corelib/static_id.h"

#include <chrono>
#include <random>
#include <string>

#include "runtime/runtime.h"

namespace glimmora::corelib {

StaticIds::StaticIds() {
  std::random_device device;
  std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  prefix_ = seed;
}

namespace {

void WriteHex(std::uint64_t n, char* sixteen) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 15; i >= 0; --i, n >>= 4) sixteen[i] = kDigits[n & 0xf];
}

}  // namespace

std::string StaticIds::Next() {
  // Two 64-bit numbers as 16 lower-case hex digits each; ids are made for every object, so this
  // stays off the formatted-print path.
  std::string text(32, '0');
  WriteHex(prefix_, text.data());
  WriteHex(++counter_, text.data() + 16);
  return text;
}

std::string GenerateStaticID() {
  return runtime::Current().Get<StaticIds>().Next();
}

}  // namespace glimmora::corelib
