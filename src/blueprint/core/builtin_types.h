#pragma once
// The built-in entries of the blueprint type registry, registered once when the registry is made, in
// this order: the value types (booleans, integers, floats, texts, the maths values), the editor
// descriptor types (directory filters, check boxes, choices, paths, the base descriptor, the texture
// filter choice), materials and textures, the markers (AnyType, AnyArrayType, NoneType, NotNullType,
// BlueSelf), the seven native types a variable may reference, the native fallback, the blueprint
// class type "BluePrintType" and the delegate type. Types without an entry are served by their
// nearest base's entry (the path types by PathType, the choice types by ComboType, ...).
#include "runtime/runtime.h"
#include "value/class_table_fwd.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueRtti;

void RegisterBuiltinTypes(BlueRtti& registry, runtime::Runtime& rt);

// The type records of the maths module's values ("vector1" ... "Color"), native types, kept by the
// class table. The form without a table uses the current runtime's (node declarations).
value::Value MathsType(value::ClassTable& classes, std::string_view name);
value::Value MathsType(std::string_view name);

// TexFilterReflectType: the descriptor of texture-filter defaults, a choice descriptor whose choice
// list holds {key = filter name, value = filter value} records, built in the editor from the texture
// filter choices; empty outside the editor.
value::ClassPtr TexFilterReflectType();

}  // namespace glimmora::blueprint
