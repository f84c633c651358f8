#include "value/hash_code.h"

#include <cstdio>
#include <cstdlib>

namespace glimmora::value {
namespace detail {

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace detail

TypeId TypeIds::Record(std::uint64_t hash, std::string_view name) {
  auto [it, inserted] = seen_.try_emplace(hash, name);
  if (!inserted && it->second != name) {
    const std::string text =
        "HashCode collision between type names '" + it->second + "' and '" + std::string(name) + "'";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  return static_cast<TypeId>(hash);
}

TypeId TypeIds::Record(std::string_view name) {
  return Record(detail::Fnv1a(name), name);
}

TypeId HashCode(std::string_view name) {
  return static_cast<TypeId>(detail::Fnv1a(name));
}

}  // namespace glimmora::value
