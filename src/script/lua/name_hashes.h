#pragma once
// The hashes of the field names scripts read lately from runtime objects, known by the identity of
// the script's Lua string for the name (as in operation_cache.h): a read of `object.field` finds the
// name's hash without hashing the text again. The reader anchors each entry's string beside it (so
// no other value takes that place while the entry holds); and a hash that were stale could only make
// the object's own field read miss (a table compares the text as well), which the full read then
// answers.
#include <array>
#include <cstddef>
#include <cstdint>

namespace glimmora::script::lua {

class NameHashes {
 public:
  static constexpr std::size_t kEntries = 64;

  // The hash kept for the name, or null.
  const std::size_t* Find(const void* name) const {
    const Entry& e = entries_[SlotOf(name)];
    return e.name == name ? &e.hash : nullptr;
  }
  // Keeps the name's hash; answers the slot, where the caller anchors the name's string.
  std::size_t Keep(const void* name, std::size_t hash) {
    const std::size_t slot = SlotOf(name);
    entries_[slot] = Entry{name, hash};
    return slot;
  }

 private:
  struct Entry {
    const void* name = nullptr;
    std::size_t hash = 0;
  };
  static std::size_t SlotOf(const void* name) {
    return (reinterpret_cast<std::uintptr_t>(name) * 0x9e3779b97f4a7c15ull >> 40) % kEntries;
  }
  std::array<Entry, kEntries> entries_{};
};

}  // namespace glimmora::script::lua
