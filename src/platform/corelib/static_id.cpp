#include "platform/corelib/static_id.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

namespace glimmora::corelib {

std::string GenerateStaticID() {
  static const std::uint64_t prefix = [] {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return seed;
  }();
  static std::atomic<std::uint64_t> counter{0};
  const std::uint64_t n = ++counter;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(prefix),
                static_cast<unsigned long long>(n));
  return text;
}

}  // namespace glimmora::corelib
