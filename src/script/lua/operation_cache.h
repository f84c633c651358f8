#pragma once
// The operations that scripts read from runtime objects, kept by class and name: a read of
// `object.Name` that the object's own fields do not answer finds its operation here instead of
// walking the class chain. An entry holds while its class is the same record (the entry keeps a
// weak hold on it, so a new record at the same address is told apart) and every record of the chain
// has the change count it had when the entry was made (value/class_record.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "value/class_record.h"
#include "value/function.h"

namespace glimmora::script::lua {

class OperationCache {
 public:
  // The operation `name` (TextHash `hash`) of the class chain from `cls`, or null when none is kept.
  const value::FunctionObject* Find(const value::ClassPtr& cls, std::string_view name,
                                    std::size_t hash) const {
    const Entry& e = entries_[SlotOf(cls.get(), hash)];
    if (e.levels[0] != cls.get() || e.hash != hash || e.name != name) return nullptr;
    if (e.leaf.owner_before(cls) || cls.owner_before(e.leaf)) return nullptr;
    const value::Table* level = cls.get();
    for (std::size_t i = 0; i < e.depth; ++i, level = level->classLink().get())
      if (level != e.levels[i] || static_cast<const value::ClassRecord*>(level)->changes() != e.changes[i])
        return nullptr;
    return e.operation;
  }

  // Keeps the operation found `depth` records up the chain from `cls` (1: the class itself).
  void Keep(const value::ClassPtr& cls, std::string_view name, std::size_t hash, std::size_t depth,
            const value::FunctionObject* operation) {
    if (depth == 0 || depth > kDeepest) return;
    Entry& e = entries_[SlotOf(cls.get(), hash)];
    e.leaf = cls;
    e.hash = hash;
    e.name.assign(name);
    e.depth = depth;
    const value::ClassRecord* level = cls.get();
    for (std::size_t i = 0; i < depth; ++i, level = level->base().get()) {
      e.levels[i] = level;
      e.changes[i] = level->changes();
    }
    e.operation = operation;
  }

  void Clear() { entries_ = {}; }

 private:
  static constexpr std::size_t kDeepest = 6;
  struct Entry {
    std::weak_ptr<const value::ClassRecord> leaf;
    std::array<const value::Table*, kDeepest> levels{};
    std::array<std::uint64_t, kDeepest> changes{};
    std::size_t depth = 0;
    std::size_t hash = 0;
    std::string name;
    const value::FunctionObject* operation = nullptr;
  };
  static std::size_t SlotOf(const void* cls, std::size_t hash) {
    return ((reinterpret_cast<std::uintptr_t>(cls) >> 4) ^ hash) % kEntries;
  }
  static constexpr std::size_t kEntries = 64;
  std::array<Entry, kEntries> entries_{};
};

}  // namespace glimmora::script::lua
