#pragma once
// NativeClass: what one runtime knows of one native type, in one record (as Godot keeps one ClassInfo
// per class): the type's descriptor, its exported members in order, and its operations by name.
//
// Members: the class's own, in the order they were added; a name added twice keeps the first.
// Operations: callables taking their receiver first. Each one says who gave it: "" for the engine's
// own operation, the extension's name for a replacement (the rule of extension,
// engine/layer/class_extensions.h). Lookups along the base chain are the class table's
// (value/class_table.h); a class answers for itself only.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "value/class_hooks.h"
#include "value/function.h"
#include "value/native_members.h"
#include "value/native_type_record.h"

namespace glimmora::value {

struct NativeOperation {
  FunctionPtr op;
  std::string owner;  // "" for the engine's own operation
};

// The names of the operations a frame calls on engine objects, and the slots that hold them.
inline constexpr char kStartOperation[] = "Start";
inline constexpr char kUpdateOperation[] = "Update";
inline constexpr char kLateUpdateOperation[] = "LateUpdate";
inline constexpr char kAfterRenderOperation[] = "AfterRender";

// The frame operations in force for one class (its own or its nearest base's; null when none),
// resolved once and again only after the class table's operations changed (ClassTable::FrameOf).
struct FrameOperations {
  FunctionPtr start, update, lateUpdate, afterRender;
};

class NativeClass {
 public:
  explicit NativeClass(const NativeTypeRecord& type) : type_(&type) {}
  NativeClass(const NativeClass&) = delete;
  NativeClass& operator=(const NativeClass&) = delete;

  const NativeTypeRecord* type() const { return type_; }
  const std::string& name() const { return type_->name(); }

  // What the libraries above attach to the class (bundle hooks, node access, component hooks): the
  // record of its type id, shared with a script class of the same name.
  ClassHooks& hooks() const { return *hooks_; }

  // Members of this class (not of its bases), in order.
  const std::vector<NativeMember>& members() const { return members_; }
  const NativeMember* find(std::string_view name) const;
  // Adds a member; a name bound twice on one class keeps the first.
  NativeClass& add(NativeMember member);
  // Gives the member of that name its parts (NativeMember::parts); false when the class has none.
  bool setParts(std::string_view name, decltype(NativeMember::parts) parts);

  // Typed shorthand: getter and setter on the C++ class T. The setter is null (read-only), a
  // `bool (T::*)(const Value&)` that answers whether it took the value, or a
  // `void (T::*)(const Value&)` that takes every value.
  template <class T, class Setter = std::nullptr_t>
  NativeClass& member(std::string name, NativeType kind, Value (T::*getter)() const, Setter setter = nullptr,
                      MemberType mt = MemberType::MT_VALUE);

  // The class's own operation of that name, or null.
  const NativeOperation* operation(std::string_view name) const;
  void setOperation(std::string name, NativeOperation op);

 private:
  friend class ClassTable;
  const NativeTypeRecord* type_;
  ClassHooks* hooks_ = nullptr;  // set by the class table that installs the class
  FrameOperations frame_;
  int frameResolvedAt_ = -1;  // the class table's change count the frame slots were resolved at
  std::vector<NativeMember> members_;
  // Each member's position in members_ by name: a lookup by name is made for every member a bundle
  // sets and every member a script reads.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
  std::map<std::string, NativeOperation, std::less<>> operations_;
};

template <class T, class Setter>
NativeClass& NativeClass::member(std::string name, NativeType kind, Value (T::*getter)() const, Setter setter,
                                 MemberType mt) {
  NativeMember m;
  m.name = std::move(name);
  m.kind = kind;
  m.memberType = mt;
  m.get = [getter](const NativeObject& o) { return (static_cast<const T&>(o).*getter)(); };
  if constexpr (!std::is_null_pointer_v<Setter>) {
    if (setter) {
      m.set = [setter](NativeObject& o, const Value& v) {
        if constexpr (std::is_void_v<std::invoke_result_t<Setter, T&, const Value&>>) {
          (static_cast<T&>(o).*setter)(v);
          return true;
        } else {
          return static_cast<bool>((static_cast<T&>(o).*setter)(v));
        }
      };
    }
  }
  return add(std::move(m));
}

}  // namespace glimmora::value
