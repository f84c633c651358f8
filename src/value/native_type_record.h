#pragma once
// A native type record: name, type id (the hash of the name), base record and the factory that makes a
// new object of the type for a host. Type records are themselves native objects so that they can be
// handed around as values (reference targets, pin types).
//
// A record is an immutable descriptor of a C++ class, made once per process like std::type_info and
// reached as the class's Type(). What a runtime knows of the type (whether it is installed, its
// members, its operations) is the runtime's business: its ClassTable (value/class_table.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "value/native_object.h"

namespace glimmora::value {

class NativeTypeRecord : public NativeObject {
 public:
  // deactive: the object is made deactivated (the bundle reader's deactivated load). staticId: the
  // static id the object is made with (a bundle reader's stored id); empty, it draws a fresh one.
  using Factory = std::function<NativePtr(const NativePtr& host, bool deactive, std::string_view staticId)>;
  // A factory of objects that always draw a fresh id: what it makes takes a given id right after.
  using PlainFactory = std::function<NativePtr(const NativePtr& host, bool deactive)>;

  NativeTypeRecord(std::string name, const NativeTypeRecord* base, Factory factory = {});
  NativeTypeRecord(std::string name, const NativeTypeRecord* base, PlainFactory factory);

  const std::string& name() const { return name_; }
  TypeId id() const { return id_; }
  const NativeTypeRecord* base() const { return base_; }
  const Factory& factory() const { return factory_; }

  // The record is this type or derives from other.
  bool isType(const NativeTypeRecord& other) const;
  // The same test by type id, against anything that answers a type id.
  bool isTypeOrDriverType(TypeId other) const;

  // A descriptor is never released: it outlives every object of its type.
  void Release() override {}

 protected:
  const NativeTypeRecord* BoundType() const override { return this; }

 private:
  std::string name_;
  TypeId id_;
  const NativeTypeRecord* base_;
  Factory factory_;
};

using NativeTypePtr = std::shared_ptr<NativeTypeRecord>;

// A new descriptor, for a class's Type(): `static const NativeTypePtr record = MakeNativeType(...)`.
inline NativeTypePtr MakeNativeType(std::string name, const NativeTypeRecord* base,
                                    NativeTypeRecord::Factory factory = {}) {
  return std::make_shared<NativeTypeRecord>(std::move(name), base, std::move(factory));
}
inline NativeTypePtr MakeNativeType(std::string name, const NativeTypeRecord* base,
                                    NativeTypeRecord::PlainFactory factory) {
  return std::make_shared<NativeTypeRecord>(std::move(name), base, std::move(factory));
}

}  // namespace glimmora::value
