#include "core/bundle/record_view.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/bundle/attribute_map.h"
#include "core/bundle/decode_budget.h"
#include "value/shared_text.h"

namespace glimmora::core::bundle {
namespace {

constexpr std::string_view kTypeNameKey = "__typename";
// Records up to this many members are checked for repeated keys without a heap allocation.
constexpr std::size_t kInlineKeys = 32;

RecordField FieldOf(const Value& stored) {
  if (stored.isTable()) return RecordField(RecordView(stored.asTable()));
  return RecordField(stored);
}

}  // namespace

RecordView::RecordView(TablePtr table) : table_(table.get()), owned_(std::move(table)) {
  if (table_ != nullptr) backing_ = Backing::Table;
}

RecordView::RecordView(const Table& table) : backing_(Backing::Table), table_(&table) {}

RecordView RecordView::Of(const Value& value) {
  return RecordView(value.asTable());
}

RecordView::RecordView(const EntryView& entry, Value parentName)
    : backing_(Backing::Entry), entry_(entry), name_(std::move(parentName)) {}

RecordView RecordView::Reference(const EntryView& owner, std::int64_t position, Value ownerName) {
  RecordView view(owner, std::move(ownerName));
  view.backing_ = Backing::Reference;
  view.position_ = position;
  return view;
}

Value RecordView::TypeName() const {
  if (backing_ == Backing::Table) return table_->rawget(kTypeNameKey);
  if (backing_ == Backing::Entry) return EntryField(TypeNamePosition()).plain();
  return Get(kTypeNameKey).plain();
}

// Where the type name lies: the last member stored under "__typename" with a value, else member 1
// (as a lookup by key finds it). Without the key index at hand the members are gone through once,
// which is all most records are asked; a key the index would read through its check (neither a text
// nor a number) builds the index instead, so that the check is made, and logged, once as before.
std::int64_t RecordView::TypeNamePosition() const {
  if (!index_) {
    const std::int64_t n = entry_.size();
    bool plain = true;
    std::int64_t found = 0;
    for (std::int64_t i = n; i >= 2 && plain; --i) {
      switch (entry_.KeyForm(i)) {
        case EntryView::KeyKind::Number:
        case EntryView::KeyKind::None:
          continue;
        case EntryView::KeyKind::Other:
          plain = false;
          continue;
        case EntryView::KeyKind::Text:
          if (found == 0 && entry_.KeyText(i) == kTypeNameKey && EntryPresent(i)) found = i;
          continue;
      }
    }
    if (plain) return found != 0 ? found : (entry_.TypeName() ? 1 : 0);
  }
  return LastEntryPosition(kTypeNameKey);
}

std::optional<std::string_view> RecordView::TypeNameText() const {
  switch (backing_) {
    case Backing::None:
      return std::nullopt;
    case Backing::Table: {
      // The view stays valid while the table holds the text (values share their texts).
      const Value name = table_->rawget(kTypeNameKey);
      const std::string* text = name.asString();
      return text ? std::optional<std::string_view>(*text) : std::nullopt;
    }
    case Backing::Reference:
      return std::string_view("reference");
    case Backing::Entry:
      break;
  }
  const std::int64_t at = TypeNamePosition();
  if (at == 1) return entry_.TypeName();
  if (at == 0 || entry_.StoredKind(at) != FDatatype::DT_STRING) return std::nullopt;
  return entry_.String(at);
}

RecordField RecordView::Get(std::string_view key) const {
  switch (backing_) {
    case Backing::None:
      return {};
    case Backing::Table:
      return FieldOf(table_->rawget(key));
    case Backing::Reference:
      return ReferenceField(key);
    case Backing::Entry:
      break;
  }
  return EntryField(LastEntryPosition(key));
}

RecordField RecordView::Get(const Value& key) const {
  if (const std::string* text = key.asString()) {
    // A nested record found under a text key takes the key as its name, as it is.
    if (backing_ == Backing::Entry) return EntryField(LastEntryPosition(std::string_view(*text)), &key);
    return Get(std::string_view(*text));
  }
  switch (backing_) {
    case Backing::Table:
      return FieldOf(table_->rawget(key));
    case Backing::Entry:
      return EntryField(LastEntryPosition(key));
    default:
      return {};
  }
}

RecordField RecordView::GetOnce(std::string_view key) const {
  if (backing_ != Backing::Entry || index_ || key == kTypeNameKey) return Get(key);
  std::int64_t at = 0;
  if (!entry_.FindLastOf(&key, 1, &at)) return Get(key);
  return EntryField(at);
}

bool RecordView::Has(std::string_view key) const {
  return !Get(key).isAbsent();
}

RecordField RecordView::EntryField(std::int64_t position, const Value* key) const {
  if (position < 1 || position > entry_.size()) return {};
  if (position == 1) {
    auto text = entry_.TypeName();
    return text ? RecordField(Value(*text)) : RecordField();
  }
  const auto kind = entry_.StoredKind(position);
  if (!kind) return {};
  switch (*kind) {
    case FDatatype::DT_BOOL:
      return RecordField(Bool(entry_.Bool(position)));
    case FDatatype::DT_INT:
      return RecordField(Int(entry_.Int(position)));
    case FDatatype::DT_FLOAT:
      return RecordField(Num(entry_.Float(position)));
    case FDatatype::DT_DOUBLE:
      return RecordField(Num(entry_.Double(position)));
    case FDatatype::DT_STRING: {
      auto text = entry_.String(position);
      return text ? RecordField(Value(*text)) : RecordField();
    }
    case FDatatype::DT_CLASS: {
      if (key == nullptr) {
        // The key becomes the nested record's name only when that is asked for.
        RecordView child = RecordAt(position);
        return child ? RecordField(std::move(child)) : RecordField();
      }
      auto child = entry_.Class(position);
      if (!child) return {};
      return RecordField(RecordView(*child, *key));
    }
    case FDatatype::DT_REFERENCE:
      if (!entry_.Reference(position)) return {};
      return RecordField(Reference(entry_, position, Name()));
  }
  return {};
}

bool RecordView::WalksInStoredOrder() const {
  if (backing_ != Backing::Entry) return false;
  for (std::int64_t i = 2; i <= entry_.size(); ++i)
    if (entry_.KeyForm(i) == EntryView::KeyKind::Other) return false;
  return PlainEntryOrder();
}

Value RecordView::Name() const {
  if (namePosition_ > 0) return parent_.Key(namePosition_);
  return name_;
}

RecordField RecordView::FieldAt(std::int64_t position) const {
  if (backing_ != Backing::Entry) return {};
  return EntryField(position);
}

RecordView RecordView::RecordAt(std::int64_t position) const {
  if (backing_ != Backing::Entry) return {};
  auto child = entry_.Class(position);
  if (!child) return {};
  return RecordAt(position, *child);
}

RecordView RecordView::RecordAt(std::int64_t position, const EntryView& child) const {
  RecordView view(child, Value());
  view.parent_ = entry_;
  view.namePosition_ = position;
  return view;
}

bool RecordView::EntryPresent(std::int64_t position) const {
  if (position == 1) return entry_.TypeName().has_value();
  switch (entry_.StoredKind(position).value_or(FDatatype::DT_BOOL)) {
    case FDatatype::DT_STRING:
      return entry_.String(position).has_value();
    case FDatatype::DT_CLASS:
      return entry_.Class(position).has_value();
    case FDatatype::DT_REFERENCE:
      return entry_.Reference(position).has_value();
    default:
      return entry_.StoredKind(position).has_value();
  }
}

struct RecordView::KeyIndex {
  struct Slot {
    std::string_view key;
    std::int64_t position;
  };
  static constexpr std::size_t kMost = 16;
  std::array<Slot, kMost> slots;
  std::size_t count = 0;
  bool complete = false;  // false: more keys than slots, lookups scan the entry
  // One bit per key by its length and first letter: most lookups of a name the record does not
  // hold end here, without comparing texts.
  std::uint64_t sketch = 0;
  static std::uint64_t Bit(std::string_view key) {
    const unsigned first = key.empty() ? 0U : static_cast<unsigned char>(key.front());
    return std::uint64_t{1} << ((key.size() * 7 + first) & 63U);
  }
};

const RecordView::KeyIndex* RecordView::Index() const {
  if (index_) return index_.get();
  auto index = std::make_shared<KeyIndex>();
  auto add = [&](std::string_view key, std::int64_t position) {
    const std::uint64_t bit = KeyIndex::Bit(key);
    for (std::size_t i = 0; (index->sketch & bit) != 0 && i < index->count; ++i) {
      if (index->slots[i].key == key) return true;  // a later member took the key
    }
    if (index->count == KeyIndex::kMost) return false;
    index->slots[index->count++] = {key, position};
    index->sketch |= bit;
    return true;
  };
  bool complete = true;
  for (std::int64_t i = entry_.size(); i >= 2 && complete; --i) {
    if (entry_.HasNumberKey(i)) continue;
    if (auto text = entry_.KeyText(i)) complete = add(*text, i);
  }
  index->complete = complete && add(kTypeNameKey, 1);
  index_ = std::move(index);
  return index_.get();
}

// The last member before `from` (inclusive) stored under the text key with a value.
std::int64_t RecordView::ScanLastPosition(std::string_view key, std::int64_t from) const {
  for (std::int64_t i = from; i >= 2; --i) {
    if (entry_.KeyText(i) == key && EntryPresent(i)) return i;
  }
  if (key == kTypeNameKey && entry_.TypeName()) return 1;
  return 0;
}

std::int64_t RecordView::LastEntryPosition(std::string_view key) const {
  const KeyIndex* index = Index();
  if (!index->complete) return ScanLastPosition(key, entry_.size());
  if ((index->sketch & KeyIndex::Bit(key)) == 0) return 0;
  for (std::size_t i = 0; i < index->count; ++i) {
    if (index->slots[i].key != key) continue;
    const std::int64_t at = index->slots[i].position;
    // A member whose value is not stored leaves the key to an earlier one.
    if (EntryPresent(at)) return at;
    return at == 1 ? 0 : ScanLastPosition(key, at - 1);
  }
  return 0;
}

std::int64_t RecordView::LastEntryPosition(const Value& key) const {
  if (const std::string* text = key.asString()) return LastEntryPosition(std::string_view(*text));
  if (!key.isNumeric()) return 0;
  for (std::int64_t i = entry_.size(); i >= 2; --i) {
    if (entry_.HasNumberKey(i) && entry_.Key(i) == key && EntryPresent(i)) return i;
  }
  return 0;
}

namespace {

// Whether the keys hold a text twice: sorted when few, else through a set of their hashes.
bool AllDifferent(std::string_view* keys, std::size_t count) {
  if (count <= kInlineKeys) {
    std::sort(keys, keys + count);
    return std::adjacent_find(keys, keys + count) == keys + count;
  }
  std::size_t size = 64;
  while (size < 2 * count) size *= 2;
  std::vector<const std::string_view*> slots(size, nullptr);
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t at = value::TextHash(keys[k]) & (size - 1);; at = (at + 1) & (size - 1)) {
      if (slots[at] == nullptr) {
        slots[at] = &keys[k];
        break;
      }
      if (*slots[at] == keys[k]) return false;
    }
  }
  return true;
}

}  // namespace

// Whether the members in stored order are already the order of a table: text keys only, none
// stored twice ("__typename" counting for member 1).
bool RecordView::PlainEntryOrder() const {
  const std::int64_t n = entry_.size();
  std::array<std::string_view, kInlineKeys> inlineKeys;
  std::vector<std::string_view> manyKeys;
  const bool many = static_cast<std::size_t>(n) > kInlineKeys;
  if (many) manyKeys.reserve(static_cast<std::size_t>(n));
  std::size_t count = 0;
  auto add = [&](std::string_view key) {
    if (many) {
      manyKeys.push_back(key);
    } else {
      inlineKeys[count] = key;
    }
    ++count;
  };
  add(kTypeNameKey);
  for (std::int64_t i = 2; i <= n; ++i) {
    if (entry_.HasNumberKey(i)) return false;  // a number key may belong to the list part
    auto text = entry_.KeyText(i);
    if (!text) continue;  // a member without a key is left out
    add(*text);
  }
  return AllDifferent(many ? manyKeys.data() : inlineKeys.data(), count);
}

void RecordView::Walk(void* visit, Visitor visitor, bool withTypeName) const {
  switch (backing_) {
    case Backing::None:
      return;
    case Backing::Table:
      for (const auto& [key, stored] : *table_) {
        if (withTypeName || !key.isText(kTypeNameKey)) visitor(visit, key, FieldOf(stored));
      }
      return;
    case Backing::Entry:
      WalkEntry(visit, visitor, withTypeName);
      return;
    case Backing::Reference:
      WalkReference(visit, visitor, withTypeName);
      return;
  }
}

void RecordView::WalkEntry(void* visit, Visitor visitor, bool withTypeName) const {
  const std::int64_t n = entry_.size();
  if (n < 1) return;
  if (PlainEntryOrder()) {
    // In this order only member 1 is stored under "__typename".
    if (withTypeName) {
      if (RecordField name = EntryField(1); !name.isAbsent()) visitor(visit, Value(kTypeNameKey), name);
    }
    for (std::int64_t i = 2; i <= n; ++i) {
      const Value key = entry_.Key(i);
      if (key.isAbsent()) continue;
      if (RecordField field = EntryField(i, &key); !field.isAbsent()) visitor(visit, key, field);
    }
    return;
  }
  // Number keys or keys stored twice: a table of positions gives the order and the last of each key.
  TablePtr positions = Table::Make();
  if (EntryPresent(1)) positions->rawset(kTypeNameKey, Int(1));
  for (std::int64_t i = 2; i <= n; ++i) {
    const Value key = entry_.Key(i);
    if (!key.isAbsent() && EntryPresent(i)) positions->rawset(key, Int(i));
  }
  for (const auto& [key, position] : *positions) {
    if (withTypeName || !key.isText(kTypeNameKey)) visitor(visit, key, EntryField(*position.asInteger()));
  }
}

RecordField RecordView::ReferenceField(std::string_view key) const {
  if (key == kTypeNameKey) return RecordField(Value("reference"));
  if (key == "refid") {
    auto id = entry_.Reference(position_);
    return id ? RecordField(Value(*id)) : RecordField();
  }
  if (key == "fieldName") return RecordField(entry_.Key(position_));
  if (key == "fieldCount") return RecordField(Int(entry_.size() - 1));
  if (key == "parentName") return RecordField(Name());
  if (key == "number") return RecordField(Int(position_ - 1));
  return {};
}

void RecordView::WalkReference(void* visit, Visitor visitor, bool withTypeName) const {
  for (std::string_view key :
       {kTypeNameKey, std::string_view("refid"), std::string_view("fieldName"),
        std::string_view("fieldCount"), std::string_view("parentName"), std::string_view("number")}) {
    if (!withTypeName && key == kTypeNameKey) continue;
    if (RecordField field = ReferenceField(key); !field.isAbsent()) visitor(visit, Value(key), field);
  }
}

TablePtr RecordView::ReferenceTable() const {
  TablePtr record = Table::Make();
  WalkReference(record.get(), [](void* table, const Value& key, const RecordField& field) {
    static_cast<Table*>(table)->rawset(key, field.plain());
  });
  return record;
}

Value RecordView::ToValue() const {
  switch (backing_) {
    case Backing::None:
      return {};
    case Backing::Table:
      if (owned_) return Value(owned_);
      return Value(std::const_pointer_cast<Table>(table_->shared_from_this()));
    case Backing::Reference:
      return Value(ReferenceTable());
    case Backing::Entry:
      break;
  }
  DecodeBudget budget = DecodeBudget::ForBuffer(entry_.BufferSize());
  TablePtr map = ReadAttributeMap(entry_, Name(), budget);
  return map ? Value(map) : Value();
}

}  // namespace glimmora::core::bundle
