#pragma once
// The operations that scripts read from runtime objects, kept by class and name: a read of
// `object.Name` that the object's own fields do not answer finds its operation here instead of
// walking the class chain. An entry holds while its class is the same record (the entry keeps a
// weak hold on it, so a new record at the same address is told apart) and every record of the chain
// has the change count it had when the entry was made (value/class_record.h).
//
// The name is the script's own Lua string, known by its identity (the string object lua_topointer
// answers): the reader keeps each entry's string alive beside the entry (an anchor at the entry's
// slot), so no other value can sit at that place while the entry holds, and Lua keeps one string per
// short text, so a script's reads of one name find its entry without the text being read, compared or
// hashed again.
//
// A proxy remembers, for the entries its reads used lately, that its object had no own field of the
// entry's name (an Absence: the entry's fill and the object's shape count, value/table.h). While the
// entry is that fill and the object's shape count is the same, the object has no such field still and
// its class is the record the entry was checked against, so the read asks neither its own fields nor
// the record's identity, only the change counts of the chain.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "value/class_record.h"
#include "value/function.h"

namespace glimmora::script::lua {

class OperationCache {
 public:
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kDeepest = 6;  // records up the chain an entry may reach

  // What the usual read looks at comes first.
  struct Entry {
    const void* name = nullptr;  // the name's Lua string
    std::uint64_t fill = 0;      // which keeping made the entry, from 1 (0: never kept)
    std::size_t depth = 0;
    const value::FunctionObject* operation = nullptr;
    std::array<const value::Table*, kDeepest> levels{};
    std::array<std::uint64_t, kDeepest> changes{};
    std::size_t hash = 0;  // the name's TextHash, for the receiver's own fields
    std::weak_ptr<const value::ClassRecord> leaf;
  };

  // That an object had no own field of a kept entry's name: the entry's fill and the object's
  // shape count then. Each proxy keeps kWays of them, one for the entries of each slot's way.
  struct Absence {
    std::uint64_t fill = 0;
    std::uint64_t shape = 0;
  };
  static constexpr std::size_t kWays = 2;
  static std::size_t WayOf(std::size_t slot) { return slot % kWays; }

  // Where the entry for `name` of the class chain from `cls` would be.
  static std::size_t SlotOf(const void* cls, const void* name) {
    const auto mixed = (reinterpret_cast<std::uintptr_t>(cls) >> 4) ^
                       (reinterpret_cast<std::uintptr_t>(name) * 0x9e3779b97f4a7c15ull >> 40);
    return mixed % kEntries;
  }

  // The entry at the slot when it is for the operation `name` (a Lua string's identity) of the
  // class chain from `cls`, whether it still holds or not; null otherwise.
  const Entry* Candidate(std::size_t slot, const value::Table* cls, const void* name) const {
    const Entry& e = entries_[slot];
    return e.levels[0] == cls && e.name == name ? &e : nullptr;
  }
  const Entry* Candidate(std::size_t slot, const value::ClassPtr& cls, const void* name) const {
    return Candidate(slot, cls.get(), name);
  }
  // Whether a candidate still holds for `cls`: the same record (not a new one at the same address),
  // and every record up to the holder at the place and with the change count it had.
  static bool Holds(const Entry& e, const value::ClassPtr& cls) {
    if (e.leaf.owner_before(cls) || cls.owner_before(e.leaf)) return false;
    const value::Table* level = cls.get();
    for (std::size_t i = 0; i < e.depth; ++i, level = level->classLink().get())
      if (level != e.levels[i] || static_cast<const value::ClassRecord*>(level)->changes() != e.changes[i])
        return false;
    return true;
  }
  // Whether a candidate holds for an object whose proxy remembers `absence` for the slot's way and
  // whose shape count is `shape` now: the absence is of this entry and still holds (so the object
  // has no own field of the name and its class is the entry's record), and the chain's counts are
  // the same (the object holds its class, and each record the next while its count stays).
  static bool HoldsAbsent(const Entry& e, const Absence& absence, std::uint64_t shape) {
    if (e.fill != absence.fill || absence.shape != shape) return false;
    if (e.depth == 1)  // the operation is the class's own: the usual case
      return static_cast<const value::ClassRecord*>(e.levels[0])->changes() == e.changes[0];
    for (std::size_t i = 0; i < e.depth; ++i)
      if (static_cast<const value::ClassRecord*>(e.levels[i])->changes() != e.changes[i]) return false;
    return true;
  }
  // Drops whatever entry the slot holds (before the reader replaces what it keeps beside the slot).
  void Forget(std::size_t slot) { entries_[slot] = Entry{}; }
  // Keeps the operation found `depth` records up the chain from `cls` (1: the class itself); answers
  // the entry's slot, where the caller anchors the name's string, or kEntries when nothing was kept.
  std::size_t Keep(const value::ClassPtr& cls, const void* name, std::size_t hash, std::size_t depth,
                   const value::FunctionObject* operation) {
    if (depth == 0 || depth > kDeepest) return kEntries;
    const std::size_t slot = SlotOf(cls.get(), name);
    Entry& e = entries_[slot];
    e.leaf = cls;
    e.hash = hash;
    e.name = name;
    e.depth = depth;
    const value::ClassRecord* level = cls.get();
    for (std::size_t i = 0; i < depth; ++i, level = level->base().get()) {
      e.levels[i] = level;
      e.changes[i] = level->changes();
    }
    e.operation = operation;
    e.fill = ++fills_;
    return slot;
  }

 private:
  std::array<Entry, kEntries> entries_{};
  std::uint64_t fills_ = 0;
};

}  // namespace glimmora::script::lua
