#pragma once
// MakeupChoiceMember: the descriptor of a choice member of a makeup layer over a list of {key, value}
// pairs (makeup_common.h), whose accessors are a getter and a setter of the layer T.
#include "core/object_model.h"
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
  descriptor->rawset("get",
                     value::Value(value::MakeFunction("get", [get](const value::Values& a) -> value::Values {
                       auto self = std::dynamic_pointer_cast<T>(value::Arg(a, 0).asTable());
                       return {self ? value::Int(((*self).*get)()) : value::Value()};
                     })));
  descriptor->rawset("set",
                     value::Value(value::MakeFunction("set", [set](const value::Values& a) -> value::Values {
                       auto self = std::dynamic_pointer_cast<T>(value::Arg(a, 0).asTable());
                       auto number = value::Arg(a, 1).asInteger();
                       if (!self || !number) return {value::Bool(false)};
                       ((*self).*set)(*number);
                       return {};
                     })));
  return value::Value(descriptor);
}

}  // namespace glimmora::beauty
