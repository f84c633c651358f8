#pragma once
// KeptOperation: the operation a call site found on a runtime object's class chain, kept for its
// next calls. It holds while the object has no own field of the name (a field of the object's own
// shadows its class's operation at every call), the object's class is the same record (a weak hold
// tells a new record at the same address apart) and every record up to the one that held the
// operation has the change count it had when it was found (value/class_record.h). While the
// object's shape count stays what it was when its own field was found absent in a lasting way, the
// field is still absent and the class link the same record (value/table.h), so neither is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "value/class_record.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::script {

class KeptOperation {
 public:
  static constexpr std::size_t kDeepest = 8;  // records up the chain a kept operation may sit

  // The kept operation of `object` for the name (whose TextHash is `hash`), or null when it no
  // longer holds or none is kept.
  const value::FunctionObject* Find(const value::Table& object, std::string_view name,
                                    std::size_t hash) const {
    if (depth_ == 0) return nullptr;
    const bool sameShape = absentLasts_ && &object == object_ && object.shapeChanges() == shape_;
    const value::ClassPtr& cls = object.classLink();
    if (!sameShape && (cls.get() != levels_[0] || leaf_.owner_before(cls) || cls.owner_before(leaf_)))
      return nullptr;
    const value::ClassRecord* level = cls.get();
    for (std::size_t i = 0; i < depth_; ++i, level = level->base().get())
      if (level != levels_[i] || level->changes() != changes_[i]) return nullptr;
    if (!sameShape && !object.rawget(name, hash).isAbsent()) return nullptr;
    return operation_.functionPointer();
  }

  // Finds the operation on the object's class chain as a field read does and keeps it; null (nothing
  // kept) when the object's own field answers, the name reads no function or the chain is deeper
  // than kept lookups go.
  const value::FunctionObject* Resolve(const value::Table& object, std::string_view name, std::size_t hash) {
    Forget();
    const value::ClassPtr& cls = object.classLink();
    bool lasting = false;
    if (!cls || !object.rawget(name, hash, lasting).isAbsent()) return nullptr;
    std::size_t depth = 0;
    value::Value found;
    for (const value::ClassRecord* level = cls.get(); level && found.isAbsent();
         level = level->base().get()) {
      if (depth == kDeepest) return nullptr;
      levels_[depth] = level;
      changes_[depth] = level->changes();
      ++depth;
      found = level->rawget(name, hash);
    }
    if (!found.isFunction()) return nullptr;
    leaf_ = cls;
    depth_ = depth;
    operation_ = std::move(found);
    absentLasts_ = lasting;
    object_ = &object;
    shape_ = object.shapeChanges();
    return operation_.functionPointer();
  }

  void Forget() {
    depth_ = 0;
    absentLasts_ = false;
    object_ = nullptr;
    leaf_.reset();
    operation_ = value::Value();
  }

 private:
  std::weak_ptr<const value::ClassRecord> leaf_;
  std::array<const value::ClassRecord*, kDeepest> levels_{};
  std::array<std::uint64_t, kDeepest> changes_{};
  std::size_t depth_ = 0;
  value::Value operation_;  // held, so that the function stays while it is kept
  // The object whose own field was found absent, and its shape count then, while the absence lasts.
  bool absentLasts_ = false;
  const value::Table* object_ = nullptr;
  std::uint64_t shape_ = 0;
};

}  // namespace glimmora::script
