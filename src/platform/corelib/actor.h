#pragma once
// Actor: the core library's plain scene-less node. It has a name, an object id that names it in the
// process, a static id and an ordered list of child nodes (any native objects); it carries no
// components. Script node wrappers make one when they have no engine node of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "value/native_type_record.h"

namespace glimmora::corelib {

class Actor : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type();
  static std::shared_ptr<Actor> Make(std::string name = "Actor");

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t GetObjectID() const { return objectId_; }

  // Children in attachment order. Attaching a child it holds already moves it to the end; a null,
  // released or self child is refused (false).
  bool AttachNode(const value::NativePtr& child);
  bool DetachNode(const value::NativePtr& child);
  const std::vector<value::NativePtr>& GetChildrens() const { return children_; }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }

 private:
  Actor();
  std::string name_;
  std::uint64_t objectId_;
  std::vector<value::NativePtr> children_;
};

}  // namespace glimmora::corelib
