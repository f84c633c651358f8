#pragma once
// Editor choice descriptors: ComboType (a choice list), CheckBoxType (class-level check data) and
// ImageButtonType (an editor button).
//
// ComboType's choice data is opaque: SetData(values, names) makes a map value -> name; a record given
// to new is answered unchanged; an operation given to new is called with the object. Set on a class
// record, the data applies to all its objects and unnamed subclasses.
#include <string_view>
#include <utility>
#include <vector>

#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types {

struct ScriptTypeCatalogue;

// ComboType, CheckBoxType and ImageButtonType, over the catalogue's BaseType.
void DefineChoiceTypes(ScriptTypeCatalogue& catalogue);

// SetData on a combo descriptor or class: choices value -> name, position by position.
void SetComboData(const ClassPtr& combo, const Values& values, const Values& names);
// A combo descriptor of its own class over the choices (name, number) in the editor's order, reading
// and writing through the operations `get` and `set`.
TablePtr NamedChoices(const std::vector<std::pair<std::string_view, double>>& choices, const Value& get,
                      const Value& set);
// GetComboData of a combo descriptor for an object; raises when no data was ever set.
Value GetComboData(const Value& descriptor, const Value& object);

}  // namespace glimmora::core::types
