#pragma once
// What the bundle writers ask of the objects they write: their static ids, whether a table is a
// script object, whether a value offers an operation.
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

// The text of a static id, empty when there is none.
std::string StaticIdOf(const Value& value);
// A table whose class gives it a type name: a script object (or a class record).
bool IsScriptObject(const Value& value);
// The operation `name` when the value offers one.
bool Offers(const Value& value, std::string_view name);

}  // namespace glimmora::core::bundle
