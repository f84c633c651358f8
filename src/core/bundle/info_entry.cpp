#include "core/bundle/info_entry.h"

namespace glimmora::core::bundle {

TablePtr MakeInfoEntry(std::string_view typeName, Value value) {
  TablePtr entry = Table::Make();
  entry->rawset("typename", Value(typeName));
  if (!value.isAbsent()) entry->rawset("value", std::move(value));
  entry->rawset("members", Value(Table::Make()));
  return entry;
}

TablePtr EntryMembers(const TablePtr& entry) {
  TablePtr members = entry->rawget("members").asTable();
  if (!members) {
    members = Table::Make();
    entry->rawset("members", Value(members));
  }
  return members;
}

}  // namespace glimmora::core::bundle
