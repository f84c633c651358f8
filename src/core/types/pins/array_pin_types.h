#pragma once
// Array pin types: AnyArrayType, the wildcard array, and its unnamed extensions made at run time with
// extend(elemType). Each holds its element type as the class-level elemType; array types are compared
// by element type only (isType: same element type id; isTypeOrDriverType: the element types' test).
// They are one-dimensional and never registered.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

ClassPtr DefineAnyArrayType(const ClassPtr& baseType, const ClassPtr& anyType);  // "AnyArrayType"

// extend(elemType) of an array type: the array type of that element.
ClassPtr MakeArrayType(const ClassPtr& arrayType, const Value& elemType);

}  // namespace glimmora::core::types::pins
