#include "core/bundle/memory_form.h"

#include <string>
#include <utility>
#include <vector>

#include "value/table.h"

namespace glimmora::core::bundle {
namespace {

// The keys and type names the form is written with, made once a write.
struct Names {
  Value typeName{"typename"};
  Value value{"value"};
  Value members{"members"};
  Value uuid{"__reference_uuid"};
  Value storedTypeName{"__typename"};
  Value reference{"reference"};
  Value refid{"refid"};
  Value fieldName{"fieldName"};
  Value fieldCount{"fieldCount"};
  Value parentName{"parentName"};
  Value number{"number"};
};

enum class Stored { Number, Boolean, String, Reference, Class };

Stored KindOf(const std::string* typeName) {
  if (!typeName) return Stored::Class;
  if (*typeName == "number") return Stored::Number;
  if (*typeName == "boolean") return Stored::Boolean;
  if (*typeName == "string") return Stored::String;
  if (*typeName == "reference") return Stored::Reference;
  return Stored::Class;
}

bool NonEmptyText(const Value& value) {
  const std::string* text = value.asString();
  return text && !text->empty();
}

struct Field {
  Value key;
  const Table* member;
  Stored kind;
};

TablePtr WriteClass(const Table& entry, const Value& parentName, const Names& names) {
  TablePtr map = Table::Make();
  const Value typeName = entry.rawget(names.typeName);
  if (NonEmptyText(typeName)) map->rawset(names.storedTypeName, typeName);
  const Value uuid = entry.rawget(names.uuid);
  std::int64_t stored = 0;  // members after the type name, as a reader will count them
  if (NonEmptyText(uuid)) {
    map->rawset(names.uuid, uuid);
    ++stored;
  }
  const Table* members = entry.rawget(names.members).tablePointer();
  if (!members) return map;
  // Empty texts and ids are not stored, and not counted.
  std::vector<Field> fields;
  for (const auto& [key, member] : *members) {
    const Table* m = member.tablePointer();
    if (!m) continue;
    const Stored kind = KindOf(m->rawget(names.typeName).asString());
    if ((kind == Stored::String || kind == Stored::Reference) && !NonEmptyText(m->rawget(names.value)))
      continue;
    fields.push_back({key, m, kind});
  }
  const Value count = Int(stored + static_cast<std::int64_t>(fields.size()));
  for (const Field& field : fields) {
    ++stored;
    switch (field.kind) {
      case Stored::Number:
        map->rawset(field.key, Num(field.member->rawget(names.value).asNumber().value_or(0.0)));
        break;
      case Stored::Boolean:
        map->rawset(field.key, Bool(field.member->rawget(names.value).truthy()));
        break;
      case Stored::String:
        map->rawset(field.key, field.member->rawget(names.value));
        break;
      case Stored::Reference: {
        TablePtr record = Table::Make();
        record->rawset(names.storedTypeName, names.reference);
        record->rawset(names.refid, field.member->rawget(names.value));
        record->rawset(names.fieldName, field.key);
        record->rawset(names.fieldCount, count);
        record->rawset(names.parentName, parentName);
        record->rawset(names.number, Int(stored));
        map->rawset(field.key, Value(std::move(record)));
        break;
      }
      case Stored::Class:
        map->rawset(field.key, Value(WriteClass(*field.member, field.key, names)));
        break;
    }
  }
  return map;
}

}  // namespace

TablePtr WriteMemoryForm(const TablePtr& entries, std::int64_t version) {
  const Names names;
  TablePtr top = Table::Make();
  if (const Table* entry = entries ? entries->at(1).tablePointer() : nullptr) {
    top->rawset("version", Int(version));
    top->rawset("attributes", Value(WriteClass(*entry, Value(), names)));
    const Value typeName = entry->rawget(names.typeName);
    if (NonEmptyText(typeName)) top->rawset("typename", typeName);
  }
  TablePtr list = Table::Make();
  list->push(Value(std::move(top)));
  return list;
}

}  // namespace glimmora::core::bundle
