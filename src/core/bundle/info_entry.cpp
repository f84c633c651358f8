/*
 * Builds info entries as tables: MakeInfoEntry attaches an empty members table at once,
 * MakeLeafEntry does without one, and EntryMembers adds it on demand.
 */
#include "core/bundle/info_entry.h"

namespace glimmora::core::bundle {

TablePtr MakeInfoEntry(std::string_view typeName, Value value) {
  TablePtr entry = Table::Make();
  entry->rawset("typename", Value(typeName));
  // The test is for absence, not truth, so false or 0 still gets its "value" field.
  if (!value.isAbsent()) entry->rawset("value", std::move(value));
  entry->rawset("members", Value(Table::Make()));
  return entry;
}

TablePtr MakeLeafEntry(std::string_view typeName, Value value) {
  TablePtr entry = Table::Make();
  entry->rawset("typename", Value(typeName));
  if (!value.isAbsent()) entry->rawset("value", std::move(value));
  return entry;
}

TablePtr MakeInfoEntry(const EntryKeys& keys, std::string_view typeName, Value value) {
  TablePtr entry = Table::Make();
  entry->rawset(keys.typeName, Value(typeName));
  if (!value.isAbsent()) entry->rawset(keys.value, std::move(value));
  entry->rawset(keys.members, Value(Table::Make()));
  return entry;
}

TablePtr MakeLeafEntry(const EntryKeys& keys, const Value& typeName, Value value) {
  TablePtr entry = Table::Make();
  entry->rawset(keys.typeName, typeName);
  if (!value.isAbsent()) entry->rawset(keys.value, std::move(value));
  return entry;
}

TablePtr EntryMembers(const TablePtr& entry) {
  TablePtr members = entry->rawget("members").asTable();
  if (!members) {
    members = Table::Make();
    // Stored back into the entry, so what the caller adds to the returned table belongs to the
    // entry. A "members" field that is not a table is replaced here.
    entry->rawset("members", Value(members));
  }
  return members;
}

}  // namespace glimmora::core::bundle
