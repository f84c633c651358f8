#pragma once
// Type tests between type records of any origin: script class records (whose own isType and
// isTypeOrDriverType operations are honoured, as descriptor and pin types override them), objects,
// and native type records (compared through their native base chain).
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types {

// a:isType(b) for a script value; for a native record, b names the same type or one of its bases.
bool TypeIsType(const Value& a, const Value& b);
// a:isTypeOrDriverType(b) for a script value; the type-id climb for a native record.
bool TypeIsTypeOrDriverType(const Value& a, const Value& b);
// Whether the value answers the named operation (a function found by lookup on a table).
bool Answers(const Value& v, std::string_view operation);
// The first result of a method call, absent when the receiver has no such operation.
Value CallIfAnswers(const Value& v, std::string_view operation, Values args = {});

}  // namespace glimmora::core::types
