#include "platform/corelib/static_id.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "runtime/runtime.h"

namespace glimmora::corelib {

StaticIds::StaticIds() {
  std::random_device device;
  std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  prefix_ = seed;
}

std::string StaticIds::Next() {
  const std::uint64_t n = ++counter_;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(prefix_),
                static_cast<unsigned long long>(n));
  return text;
}

std::string GenerateStaticID() {
  return runtime::Current().Get<StaticIds>().Next();
}

}  // namespace glimmora::corelib
