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
      journalStart_(writing.journal.size()) {}

void FormMap::TypeName(const Value& typeName) {
  if (!NonEmptyText(typeName)) return;
  typeNamed_ = true;
  Write(writing_.storedTypeName, typeName, true);
}

void FormMap::Uuid(const Value& id) {
  if (!NonEmptyText(id)) return;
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
  writing_.journal.emplace_back(key, value);
  if (!stored) {
    ++leftOut_;
    if (!key.isAbsent() && map_->has(key)) repeated_ = true;
    return;
  }
  if (leftOut_ > 0 && !repeated_ && WasLeftOut(key)) repeated_ = true;
  const std::size_t before = map_->count();
  Place(*map_, key, std::move(value));
  if (map_->count() == before) repeated_ = true;
}

bool FormMap::WasLeftOut(const Value& key) const {
  const Table* notStored = writing_.notStored.tablePointer();
  for (std::size_t i = journalStart_; i < writing_.journal.size(); ++i) {
    const auto& [k, v] = writing_.journal[i];
    if (v.tablePointer() == notStored && k == key) return true;
  }
  return false;
}

// A map whose keys repeated: the members as an entry's members table holds them (each key in its
// first place with its last value), then stored and counted as a fresh map would be.
TablePtr FormMap::Rebuilt() const {
  TablePtr merged = Table::Make();
  for (std::size_t i = journalStart_; i < writing_.journal.size(); ++i)
    Place(*merged, writing_.journal[i].first, writing_.journal[i].second);
  std::vector<Table*> references = references_;
  std::sort(references.begin(), references.end());
  const Table* notStored = writing_.notStored.tablePointer();
  TablePtr out = Table::Make();
  std::vector<TablePtr> kept;
  std::int64_t stored = 0;
  bool first = true;
  for (const auto& [key, value] : *merged) {
    const bool header = first && typeNamed_;
    first = false;
    const Table* table = value.tablePointer();
    if (table == notStored) continue;
    out->rawset(key, value);
    if (header) continue;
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
  if (repeated_) {
    out = Rebuilt();
  } else {
    for (Table* record : references_) record->rawset(writing_.fieldCount, Int(stored_));
  }
  writing_.journal.resize(journalStart_);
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
