#pragma once
// The stored members of the vision components that are a field of theirs, as scene bundles and
// scripts set them: a switch (DT_BOOL, whatever tamrixcore::ToBoolean reads), a real (DT_FLOAT) or a
// whole number (DT_INT, the number as the field's type takes it). A value that does not convert is
// refused and leaves the field as it was.
#include <optional>
#include <type_traits>

#include "platform/tamrixcore/value_convert.h"
#include "value/native_members.h"

namespace glimmora::vision {

template <class C, class Field>
value::NativeMember FieldMember(const char* name, Field C::*field) {
  value::NativeMember member;
  member.name = name;
  if constexpr (std::is_same_v<Field, bool>)
    member.kind = value::NativeType::DT_BOOL;
  else if constexpr (std::is_same_v<Field, double>)
    member.kind = value::NativeType::DT_FLOAT;
  else
    member.kind = value::NativeType::DT_INT;
  member.get = [field](const value::NativeObject& o) -> value::Value {
    const Field v = static_cast<const C&>(o).*field;
    if constexpr (std::is_same_v<Field, bool>)
      return value::Bool(v);
    else if constexpr (std::is_same_v<Field, double>)
      return value::Num(v);
    else
      return value::Int(v);
  };
  member.set = [field](value::NativeObject& o, const value::Value& v) {
    if constexpr (std::is_same_v<Field, bool>) {
      const std::optional<bool> b = tamrixcore::ToBoolean(v);
      if (b) static_cast<C&>(o).*field = *b;
      return b.has_value();
    } else {
      const std::optional<double> n = tamrixcore::ToNumber(v);
      if (n) static_cast<C&>(o).*field = static_cast<Field>(*n);
      return n.has_value();
    }
  };
  return member;
}

}  // namespace glimmora::vision
