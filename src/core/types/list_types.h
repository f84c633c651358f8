#pragma once
// List descriptors: ArrayType (a list member with per-element accessors), FilePathArrayType (a list
// of file paths) and FloatArrayType (a list of tuples of `dim` numbers, exported to native code as one
// float-array property).
//
// ArrayType's per-element accessors getByIndex/setByIndex read and write element i of the object's
// field named after the member directly, never through the member's getter and setter.
#include <string>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::types {

struct ScriptTypeCatalogue;

// ArrayType, FilePathArrayType and FloatArrayType, over the catalogue's BaseType.
void DefineListTypes(ScriptTypeCatalogue& catalogue);

// Per-element accessors that read and write element i of the named field's list directly (a native
// object's field is its member in `classes`, the class table of the descriptor's runtime).
FunctionPtr ElementGetter(const value::ClassTable& classes, const std::string& field);
FunctionPtr ElementSetter(const value::ClassTable& classes, const std::string& field);
// The GetDefaultItem, GetArrayItem and SetArrayItem operations shared by the list descriptors.
void DefGetDefaultItem(ClassRecord& cls);
void DefArrayItemAccess(ClassRecord& cls);

}  // namespace glimmora::core::types
