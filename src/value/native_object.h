#pragma once
// Native objects: what the engine (and the other native modules) hand to the runtime. A handle is a
// shared pointer; once the native side releases the object (deleting a node deletes its subtree) the
// handle stays valid memory but loses its class binding, which is what isNil tests.
#include <memory>
#include <string>
#include <string_view>

#include "value/hash_code.h"

namespace glimmora::value {

class NativeTypeRecord;

class NativeObject : public std::enable_shared_from_this<NativeObject> {
 public:
  NativeObject() = default;
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;
  virtual ~NativeObject() = default;

  // The type record, or null once released (a released handle has no class binding).
  const NativeTypeRecord* RTTI() const { return released_ ? nullptr : BoundType(); }
  std::string GetTypeName() const;
  TypeId GetTypeID() const;

  bool isReleased() const { return released_; }
  // Drops the class binding. Subclasses release what they own below them, then call this.
  virtual void Release() { released_ = true; }

  // A copy of the object made by the native side (script deep copies ask for it); null for a type that
  // cannot be copied, or once released.
  virtual std::shared_ptr<NativeObject> Duplicate() const { return nullptr; }

  const std::string& GetStaticID() const { return static_id_; }
  void SetStaticID(std::string id) { static_id_ = std::move(id); }
  // The same from a text that lies elsewhere, written over the id held now (its room is reused).
  void AssignStaticID(std::string_view id) { static_id_.assign(id.data(), id.size()); }

 protected:
  // The record this object was made as; it is answered through RTTI() while the object lives.
  virtual const NativeTypeRecord* BoundType() const = 0;

 private:
  bool released_ = false;
  std::string static_id_;
};

using NativePtr = std::shared_ptr<NativeObject>;

}  // namespace glimmora::value
