#pragma once
// BoundByName<Self, Base>: the C++ fields a behaviour binds to its member names (value::Table's
// GetBound and SetBound, which scripts' reads and the bundle reader's direct writes reach), listed
// once in Self::BoundFields() and answered by one loop. A name Self does not list is Base's.
//
//   class Spinner : public BoundBehavior<Spinner> {  // BoundByName over core::DescribedBehavior
//    public:
//     static std::span<const BoundField<Spinner>> BoundFields();
//     ...
//   std::span<const BoundField<Spinner>> Spinner::BoundFields() {
//     static constexpr BoundField<Spinner> kFields[] = {
//         bound::Field<&Spinner::camera_>("camera"),
//         {"speed", bound::Read<&Spinner::speed_>, [](Spinner& self, const value::Value& v) {
//            self.SetSpeed(NumberOr(v, 0));
//          }}};
//     return kFields;
//   }
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "behaviors/members.h"
#include "core/behavior/described_behavior.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviors {

// One member name bound to Self's C++ state: how it is read, and how a write reaches it (null: the
// name is only read here, a write goes to Base).
template <class Self>
struct BoundField {
  std::string_view name;
  value::Value (*read)(const Self&);
  void (*write)(Self&, const value::Value&) = nullptr;
};

namespace bound {

template <class M>
struct FieldOf;
template <class F, class C>
struct FieldOf<F C::*> {
  using Owner = C;
  using Type = F;
};
template <auto M>
using Owner = typename FieldOf<decltype(M)>::Owner;
template <auto M>
using Type = typename FieldOf<decltype(M)>::Type;

template <class F>
struct IsShared : std::false_type {};
template <class C>
struct IsShared<std::shared_ptr<C>> : std::true_type {};

// The field as a script value: a list, a component or node (absent for none), a text, a boolean, a whole or
// real number, or the value itself.
template <auto M>
value::Value Read(const Owner<M>& self) {
  const Type<M>& field = self.*M;
  if constexpr (std::is_same_v<Type<M>, bool>)
    return value::Bool(field);
  else if constexpr (std::is_same_v<Type<M>, double>)
    return value::Num(field);
  else if constexpr (std::is_same_v<Type<M>, std::int64_t>)
    return value::Int(field);
  else
    return value::Value(field);
}

// The written value into the field: a list (a new empty one for anything else), a component or node
// of the field's class (none otherwise), a text ("" for anything else), the value's truth, or the
// value itself.
template <auto M>
void Write(Owner<M>& self, const value::Value& v) {
  Type<M>& field = self.*M;
  if constexpr (std::is_same_v<Type<M>, value::TablePtr>) {
    field = v.isTable() ? v.asTable() : value::Table::Make();
  } else if constexpr (IsShared<Type<M>>::value) {
    field = v.asHandleOf<typename Type<M>::element_type>();
  } else if constexpr (std::is_same_v<Type<M>, std::string>) {
    const std::string* text = v.asString();
    field = text ? *text : std::string();
  } else if constexpr (std::is_same_v<Type<M>, bool>) {
    field = v.truthy();
  } else {
    static_assert(std::is_same_v<Type<M>, value::Value>, "a field of this type is written by its own setter");
    field = v;
  }
}

// A switch written as a number (booleans as 1 and 0): non-zero is on; anything else keeps it.
template <auto M>
void WriteSwitch(Owner<M>& self, const value::Value& v) {
  bool& field = self.*M;
  field = NumberOr(v, field ? 1 : 0) != 0;
}

// The field read and written by its type.
template <auto M>
constexpr BoundField<Owner<M>> Field(std::string_view name) {
  return {name, &Read<M>, &Write<M>};
}

// The switch read as a boolean and written as a number.
template <auto M>
constexpr BoundField<Owner<M>> Switch(std::string_view name) {
  return {name, &Read<M>, &WriteSwitch<M>};
}

}  // namespace bound

template <class Self, class Base>
class BoundByName : public Base {
 public:
  using Base::Base;

  bool GetBound(std::string_view name, value::Value& out) const override {
    for (const BoundField<Self>& field : Self::BoundFields())
      if (field.name == name) {
        out = field.read(static_cast<const Self&>(*this));
        return true;
      }
    return Base::GetBound(name, out);
  }
  bool SetBound(std::string_view name, const value::Value& value) override {
    for (const BoundField<Self>& field : Self::BoundFields())
      if (field.name == name && field.write) {
        field.write(static_cast<Self&>(*this), value);
        return true;
      }
    return Base::SetBound(name, value);
  }
};

// The usual form: a behaviour described in the class table whose stored members are bound by name.
template <class Self, class Base = core::OrvelBehavior>
using BoundBehavior = BoundByName<Self, core::DescribedBehavior<Self, Base>>;

}  // namespace glimmora::behaviors
