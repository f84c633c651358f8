#pragma once
// A native type record: name, type id (HashCode of the name), base record and the factory that makes a
// new object of the type for a host. Type records are themselves native objects so that they can be
// handed around as values (reference targets, pin types).
#include <functional>
#include <memory>
#include <string>

#include "core/value/native_object.h"

namespace glimmora::core {

class NativeTypeRecord : public NativeObject {
 public:
  // deactive: the object is made deactivated (the bundle reader's deactivated load).
  using Factory = std::function<NativePtr(const NativePtr& host, bool deactive)>;

  NativeTypeRecord(std::string name, const NativeTypeRecord* base, Factory factory = {});

  const std::string& name() const { return name_; }
  TypeId id() const { return id_; }
  const NativeTypeRecord* base() const { return base_; }
  const Factory& factory() const { return factory_; }

  // The record is this type or derives from other.
  bool isType(const NativeTypeRecord& other) const;
  // The same test by type id, against anything that answers a type id.
  bool isTypeOrDriverType(TypeId other) const;

 protected:
  const NativeTypeRecord* BoundType() const override { return this; }

 private:
  std::string name_;
  TypeId id_;
  const NativeTypeRecord* base_;
  Factory factory_;
};

using NativeTypePtr = std::shared_ptr<NativeTypeRecord>;

}  // namespace glimmora::core
