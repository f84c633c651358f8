#pragma once
// Info entries: the bundle writer's record of one value, a table with the fields
//   "typename"          the stored type name ("number", "boolean", "string", "reference", "table",
//                       or a class or native type name)
//   "value"             a primitive's value, a reference's target static id, or a field writer's value
//   "members"           key -> info entry (text keys, or integers for list positions)
//   "__reference_uuid"  the object's static id, when it has one
//   "fieldname"         carried by reference entries; writing ignores it
// They are tables because type writers of other modules return them and blueprint metadata stores
// them as they are.
#include <string_view>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// {typename, members = {}}, and value when given.
TablePtr MakeInfoEntry(std::string_view typeName, Value value = {});
// {typename, value}: the entry of a primitive or a reference, which has no members (EntryMembers
// makes them should anyone ask).
TablePtr MakeLeafEntry(std::string_view typeName, Value value);

// The keys and the primitives' type names of info entries, made once by a writer that makes many.
struct EntryKeys {
  Value typeName{"typename"};
  Value value{"value"};
  Value members{"members"};
  Value number{"number"};
  Value boolean{"boolean"};
  Value string{"string"};
  Value reference{"reference"};
};
// The same entries with the writer's keys.
TablePtr MakeInfoEntry(const EntryKeys& keys, std::string_view typeName, Value value = {});
TablePtr MakeLeafEntry(const EntryKeys& keys, const Value& typeName, Value value);
// The entry's "members" table, made when absent.
TablePtr EntryMembers(const TablePtr& entry);

}  // namespace glimmora::core::bundle
