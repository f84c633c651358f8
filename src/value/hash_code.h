#pragma once
// HashCode of the core library's Utility: a type name in, a 64-bit type id out (FNV-1a), the same in
// every runtime. Script type ids and native type ids meet in the same comparisons, so two different
// names must never share an id: a runtime records every name it gives a class (TypeIds, one per
// runtime: the class table and the script classes record theirs), and a collision stops the process
// with a message naming both names.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace glimmora::value {

using TypeId = std::int64_t;

// The id of a name.
TypeId HashCode(std::string_view name);

// The names a runtime has hashed, by id.
class TypeIds {
 public:
  // Remembers that `hash` names `name` and answers the id; a hash taken by another name stops the
  // process.
  TypeId Record(std::uint64_t hash, std::string_view name);
  TypeId Record(std::string_view name);

 private:
  std::unordered_map<std::uint64_t, std::string> seen_;
};

namespace detail {
// FNV-1a, 64 bits: the id without remembering the name (immutable type records compute theirs so).
std::uint64_t Fnv1a(std::string_view text);
}  // namespace detail

}  // namespace glimmora::value
