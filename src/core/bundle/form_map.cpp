#include "core/bundle/form_map.h"

#include <algorithm>
#include <string>

namespace glimmora::core::bundle {
namespace {

enum class Stored { Number, Boolean, String, Reference, Class };

Stored KindOf(const std::string* typeName) {
  if (!typeName) return Stored::Class;
  if (*typeName == "number") return Stored::Number;
  if (*typeName == "boolean") return Stored::Boolean;
  if (*typeName == "string") return Stored::String;
  if (*typeName == "reference") return Stored::Reference;
  return Stored::Class;
}

void Place(Table& map, const Value& key, Value value) {
  if (key.isAbsent()) {
    map.push(std::move(value));
  } else {
    map.rawset(key, std::move(value));
  }
}

}  // namespace

bool NonEmptyText(const Value& value) {
  const std::string* text = value.asString();
  return text && !text->empty();
}

FormMap::FormMap(FormWriting& writing, Value parentName, std::size_t fields)
    : writing_(writing),
      parentName_(std::move(parentName)),
      map_(fields > 0 ? Table::Make(0, fields) : Table::Make()),
      leftOutStart_(writing.leftOut.size()) {}

void FormMap::TypeName(const Value& typeName) {
  if (!NonEmptyText(typeName)) return;
  typeNamed_ = true;
  Write(writing_.storedTypeName, typeName, true);
}

void FormMap::Uuid(const Value& id) {
  if (!NonEmptyText(id)) return;
  identified_ = true;
  ++stored_;
  Write(writing_.uuid, id, true);
}

void FormMap::Put(const Value& key, Value stored) {
  ++stored_;
  Write(key, std::move(stored), true);
}

void FormMap::Text(const Value& key, const Value& text) {
  if (!NonEmptyText(text)) return Write(key, writing_.notStored, false);
  ++stored_;
  Write(key, text, true);
}

void FormMap::Reference(const Value& key, const Value& refid) {
  if (!NonEmptyText(refid)) return Write(key, writing_.notStored, false);
  ++stored_;
  TablePtr record = Table::Make();
  record->rawset(writing_.storedTypeName, writing_.reference);
  record->rawset(writing_.refid, refid);
  record->rawset(writing_.fieldName, key);
  record->rawset(writing_.fieldCount, Int(0));  // the count is known when the map is finished
  record->rawset(writing_.parentName, parentName_);
  record->rawset(writing_.number, Int(stored_));
  references_.push_back(record.get());
  Write(key, Value(std::move(record)), true);
}

void FormMap::Write(const Value& key, Value value, bool stored) {
  const std::size_t before = map_->count();
  if (stored) {
    Place(*map_, key, std::move(value));
  } else {
    // The member keeps its place, as in an entry's members table, until the map is finished.
    writing_.leftOut.push_back(key);
    Place(*map_, key, writing_.notStored);
  }
  if (map_->count() == before) repeated_ = true;
}

// The map holds every key given in its first place with its last value, as an entry's members table
// does; what was left out holds the place of a member not stored. When no key repeated and only text
// keys were left out, taking those places out leaves the map as the stored members alone would have
// made it (text keys sit outside the list part, so the others keep their order).
bool FormMap::DropLeftOut() {
  const std::size_t end = writing_.leftOut.size();
  for (std::size_t i = leftOutStart_; i < end; ++i)
    if (!writing_.leftOut[i].isString()) return false;
  for (std::size_t i = leftOutStart_; i < end; ++i) map_->rawset(writing_.leftOut[i], Value());
  return true;
}

// A map whose keys repeated, or that left out a key of its list part: stored as the entry's converter
// stores its members table, the header first (the type name, then the id, which counts as stored), then
// each member in the members table's order, counted and the references numbered as they are stored.
TablePtr FormMap::Rebuilt() const {
  std::vector<Table*> references = references_;
  std::sort(references.begin(), references.end());
  const Table* notStored = writing_.notStored.tablePointer();
  TablePtr out = Table::Make(0, map_->count());
  std::int64_t stored = 0;
  if (typeNamed_) out->rawset(writing_.storedTypeName, map_->rawget(writing_.storedTypeName));
  if (identified_) {
    out->rawset(writing_.uuid, map_->rawget(writing_.uuid));
    ++stored;
  }
  std::vector<TablePtr> kept;
  for (const auto& [key, value] : *map_) {
    if ((typeNamed_ && key == writing_.storedTypeName) || (identified_ && key == writing_.uuid)) continue;
    const Table* table = value.tablePointer();
    if (table == notStored) continue;
    out->rawset(key, value);
    ++stored;
    if (table && std::binary_search(references.begin(), references.end(), table)) {
      TablePtr record = value.asTable();
      record->rawset(writing_.number, Int(stored));
      kept.push_back(std::move(record));
    }
  }
  for (const TablePtr& record : kept) record->rawset(writing_.fieldCount, Int(stored));
  return out;
}

TablePtr FormMap::Finish() {
  TablePtr out = map_;
  const bool leftOut = writing_.leftOut.size() > leftOutStart_;
  if (repeated_ || (leftOut && !DropLeftOut())) {
    out = Rebuilt();
  } else {
    for (Table* record : references_) record->rawset(writing_.fieldCount, Int(stored_));
  }
  writing_.leftOut.resize(leftOutStart_);
  map_.reset();
  return out;
}

namespace {

// A primitive or a reference of that kind; false for a class.
bool AddLeaf(FormMap& into, const Value& key, Stored kind, const Value& value) {
  switch (kind) {
    case Stored::Number:
      into.Put(key, Num(value.asNumber().value_or(0.0)));
      return true;
    case Stored::Boolean:
      into.Put(key, Bool(value.truthy()));
      return true;
    case Stored::String:
      into.Text(key, value);
      return true;
    case Stored::Reference:
      into.Reference(key, value);
      return true;
    case Stored::Class:
      break;
  }
  return false;
}

}  // namespace

void AddEntry(FormMap& into, const Value& key, const Table& member, FormWriting& writing) {
  const Value typeName = member.rawget(writing.typeName);
  if (AddLeaf(into, key, KindOf(typeName.asString()), member.rawget(writing.value))) return;
  into.Put(key, Value(ClassOfEntry(member, key, writing)));
}

void AddMemberless(FormMap& into, const Value& key, const Value& typeName, const Value& value,
                   FormWriting& writing) {
  if (AddLeaf(into, key, KindOf(typeName.asString()), value)) return;
  FormMap map(writing, key);
  map.TypeName(typeName);
  into.Put(key, Value(map.Finish()));
}

TablePtr ClassOfEntry(const Table& entry, const Value& parentName, FormWriting& writing) {
  const Table* members = entry.rawget(writing.members).tablePointer();
  FormMap map(writing, parentName, members ? members->count() + 2 : 2);
  map.TypeName(entry.rawget(writing.typeName));
  map.Uuid(entry.rawget(writing.uuid));
  if (members) {
    for (const auto& [key, member] : *members) {
      if (const Table* m = member.tablePointer()) AddEntry(map, key, *m, writing);
    }
  }
  return map.Finish();
}

TablePtr MemoryFormOf(const TablePtr& attributes, const Value& typeName, std::int64_t version) {
  TablePtr top = Table::Make();
  if (attributes) {
    top->rawset("version", Int(version));
    top->rawset("attributes", Value(attributes));
    if (NonEmptyText(typeName)) top->rawset("typename", typeName);
  }
  TablePtr list = Table::Make();
  list->push(Value(std::move(top)));
  return list;
}

}  // namespace glimmora::core::bundle
