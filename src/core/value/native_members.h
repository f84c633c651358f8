#pragma once
// Native class bindings: how an engine class presents its exported members to the dynamic layer.
// Per native type record, an ordered list of members, each with a kind, a getter and a setter. The
// engine registers its classes' members once when it installs; mpairs, the descriptors and the
// bundle writer read them. A type's own members come first, then those of its bases (the "__parent"
// chain).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/value/native_type_record.h"
#include "core/value/value.h"

namespace glimmora::core {

// The core library's MemberType: whether a member holds a reference to another object.
enum class MemberType : std::uint8_t { MT_VALUE, MT_REFRENCE };
// The core library's value kinds, as property entries and native members carry them.
enum class NativeType : std::uint8_t {
  DT_NONE,
  DT_FLOAT,
  DT_BOOL,
  DT_FLOAT_ARRAY,
  DT_INT,
  DT_STRING,
  DT_VECTOR,
  DT_OBJECT
};

struct NativeMember {
  std::string name;
  NativeType kind = NativeType::DT_NONE;
  MemberType memberType = MemberType::MT_VALUE;
  std::function<Value(const core::NativeObject&)> get;
  // Answers whether it took the value; a refused value leaves the member as it was. Empty: read-only.
  std::function<bool(core::NativeObject&, const Value&)> set;
};

class NativeClassBinding {
 public:
  explicit NativeClassBinding(const core::NativeTypeRecord* type) : type_(type) {}

  const core::NativeTypeRecord* type() const { return type_; }
  const std::vector<NativeMember>& members() const { return members_; }
  const NativeMember* find(std::string_view name) const;

  // Adds a member; a name bound twice on one class keeps the first.
  NativeClassBinding& add(NativeMember member);

  // Typed shorthand: getter and setter on the C++ class T. The setter is null (read-only), a
  // `bool (T::*)(const Value&)` that answers whether it took the value, or a
  // `void (T::*)(const Value&)` that takes every value.
  template <class T, class Setter = std::nullptr_t>
  NativeClassBinding& member(std::string name, NativeType kind, Value (T::*getter)() const,
                             Setter setter = nullptr, MemberType mt = MemberType::MT_VALUE) {
    NativeMember m;
    m.name = std::move(name);
    m.kind = kind;
    m.memberType = mt;
    m.get = [getter](const core::NativeObject& o) { return (static_cast<const T&>(o).*getter)(); };
    if constexpr (!std::is_null_pointer_v<Setter>) {
      if (setter) {
        m.set = [setter](core::NativeObject& o, const Value& v) {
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

 private:
  const core::NativeTypeRecord* type_;
  std::vector<NativeMember> members_;
};

class NativeMembers {
 public:
  static NativeMembers& Instance();

  // The binding of a type, made empty on first use.
  NativeClassBinding& Bind(const core::NativeTypeRecord& type);
  const NativeClassBinding* Find(const core::NativeTypeRecord* type) const;

  // The member of that name on the object's type or its bases (own class first), or null.
  const NativeMember* Lookup(const core::NativeObject& object, std::string_view name) const;
  // Every member of the object's type, own class first, then up the base chain.
  std::vector<const NativeMember*> All(const core::NativeObject& object) const;

  Value Get(const core::NativeObject& object, std::string_view name) const;
  // Whether the object has a member of that name with a setter.
  bool Writable(const core::NativeObject& object, std::string_view name) const;
  // False when the member is unknown or read-only, or when its setter refuses the value.
  bool Set(core::NativeObject& object, std::string_view name, const Value& value) const;
  // "__membertype_" + key: the member's kind, or absent for an unknown key.
  std::optional<MemberType> TypeOf(const core::NativeObject& object, std::string_view name) const;

 private:
  std::unordered_map<const core::NativeTypeRecord*, std::unique_ptr<NativeClassBinding>> bindings_;
};

}  // namespace glimmora::core
