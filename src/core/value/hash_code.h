#pragma once
// HashCode of the core library's Utility: a type name in, a 64-bit type id out. Script type ids and
// native type ids meet in the same comparisons, so two different names must never share an id: every
// name hashed is remembered, and a collision stops the process with a message naming both names.
#include <cstdint>
#include <string_view>

namespace glimmora::core {

using TypeId = std::int64_t;

TypeId HashCode(std::string_view name);

namespace detail {
// Remembers that `hash` names `name`; a hash already taken by another name stops the process.
TypeId RecordTypeId(std::uint64_t hash, std::string_view name);
std::uint64_t Fnv1a(std::string_view text);
}  // namespace detail

}  // namespace glimmora::core
