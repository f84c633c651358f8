#pragma once
// MakeupChoiceMember: the descriptor of a choice member of a makeup layer over a list of {key, value}
// pairs (makeup_common.h), whose accessors are a getter and a setter of the layer T.
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "value/function.h"

namespace glimmora::beauty {

template <class T>
value::Value MakeupChoiceMember(const value::TablePtr& pairs, std::int64_t (T::*get)() const,
                                void (T::*set)(std::int64_t)) {
  value::Values values, names;
  for (std::int64_t i = 1, n = pairs->length(); i <= n; ++i) {
    const value::TablePtr pair = pairs->at(i).asTable();
    names.push_back(pair->rawget("key"));
    values.push_back(pair->rawget("value"));
  }
  value::ClassPtr choices = core::Extend(core::types::ScriptTypes().ComboType);
  core::types::SetComboData(choices, values, names);
  value::TablePtr descriptor = core::Construct(choices);
  descriptor->rawset("get", value::Value(core::BindFunction("get", [get](const value::Value& object) {
                       auto self = std::dynamic_pointer_cast<T>(object.asTable());
                       return self ? value::Int(((*self).*get)()) : value::Value();
                     })));
  // A value that is no whole number is refused with false.
  descriptor->rawset(
      "set", value::Value(core::BindFunction(
                 "set", [set](const value::Value& object, const value::Value& given) -> value::Values {
                   auto self = std::dynamic_pointer_cast<T>(object.asTable());
                   auto number = given.asInteger();
                   if (!self || !number) return {value::Bool(false)};
                   ((*self).*set)(*number);
                   return {};
                 })));
  return value::Value(descriptor);
}

}  // namespace glimmora::beauty
