#include "core/value/hash_code.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

namespace glimmora::core {
namespace detail {

// FNV-1a, 64 bits.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

TypeId RecordTypeId(std::uint64_t h, std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::uint64_t, std::string> seen;
  std::lock_guard lock(mutex);
  auto [it, inserted] = seen.try_emplace(h, name);
  if (!inserted && it->second != name) {
    std::string text =
        "HashCode collision between type names '" + it->second + "' and '" + std::string(name) + "'";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  return static_cast<TypeId>(h);
}

}  // namespace detail

TypeId HashCode(std::string_view name) {
  return detail::RecordTypeId(detail::Fnv1a(name), name);
}

}  // namespace glimmora::core
