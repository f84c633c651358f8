#pragma once
// The questions the blueprint runtime asks of a type value, whatever its origin: a script class record
// of the type catalogue (or an unnamed extension of one), or a native type record of the engine.
//
// Native type records answer isArray, and compare with script types, only once the blueprint set-up
// has adjusted them (BlueSingle::init): before it a native record cannot answer isArray, and testing
// it against a type that is not native raises, as the native binding does.
#include <optional>

#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::blueprint {

bool IsNativeType(const value::Value& type);
// The type's array flag; nullopt when the type cannot answer (no type, or a native one before set-up).
std::optional<bool> AnswerIsArray(const value::Value& type);
// The element type of an array type (absent for other types).
value::Value ElementTypeOf(const value::Value& arrayType);
// The base type: a class record's base, a native record's native base; absent at the root.
value::Value BaseTypeOf(const value::Value& type);
// a:isType(b) and a:isTypeOrDriverType(b) with the native adjustment applied.
bool PinIsType(const value::Value& a, const value::Value& b);
bool PinIsTypeOrDriverType(const value::Value& a, const value::Value& b);
// The value is an object (not a class) whose class is exactly `cls`.
bool IsExactlyOf(const value::Value& value, const value::Value& cls);
// A native type record as a value (records are owned by the native registry).
value::Value NativeTypeValue(const value::NativeTypeRecord& record);

}  // namespace glimmora::blueprint
