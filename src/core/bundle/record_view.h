#pragma once
// RecordView: one stored record as the bundle readers read it, whatever holds it.
//
// A record has the shape of an attribute map (attribute_map.h): "__typename", then every further
// member under its key, plain values (booleans, numbers, texts) as themselves, class entries as
// nested records and references as reference records {"__typename" "reference", "refid",
// "fieldName", "fieldCount", "parentName", "number"}. A view is backed by
//   - a table: the memory form, or a record a reader or tool made (read and handed on as it is);
//   - an entry of a verified bundle buffer (entry_view.h): nothing is built, keys and texts are read
//     where they lie, nested entries are further views; the caller keeps the buffer alive;
//   - a reference member of such an entry.
// Both backings answer alike: a key names the last member stored under it, and a walk gives the
// members in the order of a table holding them (the list part 1..n first, then the other keys in
// the order they were first stored). Tables are made only on request (ToValue), where a reader
// hands the record to the dynamic layer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/bundle/entry_view.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

class RecordField;

class RecordView {
 public:
  RecordView() = default;
  // The memory form (none for a null table).
  RecordView(TablePtr table);  // NOLINT(google-explicit-constructor): tables are records
  explicit RecordView(const Table& table);
  // A table value as a record; none for any other value.
  static RecordView Of(const Value& value);
  // A class entry of a verified buffer; `parentName` is its key in its parent (absent at the top).
  RecordView(const EntryView& entry, Value parentName);
  // The reference stored in member `position` of `owner`, itself stored under `ownerName`.
  static RecordView Reference(const EntryView& owner, std::int64_t position, Value ownerName);

  explicit operator bool() const { return backing_ != Backing::None; }
  // The stored type name; TypeNameText is the same when it is a text.
  Value TypeName() const;
  std::optional<std::string_view> TypeNameText() const;
  RecordField Get(std::string_view key) const;
  RecordField Get(const Value& key) const;
  RecordField Get(const char* key) const;
  bool Has(std::string_view key) const;
  // What Get answers, found in one pass over the members rather than through the key index: for a
  // name a reader asks of a record once.
  RecordField GetOnce(std::string_view key) const;

  // Visits (key, field) for every member, "__typename" included, in the order of a table.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    Walk(&visit, [](void* f, const Value& key, const RecordField& field) {
      (*static_cast<std::remove_reference_t<Visit>*>(f))(key, field);
    });
  }

  // The same without "__typename": every stored member of the record.
  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    Walk(
        &visit,
        [](void* f, const Value& key, const RecordField& field) {
          (*static_cast<std::remove_reference_t<Visit>*>(f))(key, field);
        },
        false);
  }

  // For readers that take a record read in place apart themselves: its entry (null for the other
  // backings), the member at a position of it as Get answers it, and a nested entry at a position as
  // a record whose name (its key) is read only when asked for.
  const EntryView* entry() const { return backing_ == Backing::Entry ? &entry_ : nullptr; }
  RecordField FieldAt(std::int64_t position) const;
  RecordView RecordAt(std::int64_t position) const;
  // The same for a nested entry the caller has read at that position already.
  RecordView RecordAt(std::int64_t position, const EntryView& child) const;
  // Whether a walk gives the members in stored order (text keys only, none stored twice, none read
  // through a check of its own).
  bool WalksInStoredOrder() const;

  // The record as a table: the table itself for the memory form, a new attribute map otherwise.
  Value ToValue() const;
  // The table of the memory form, else null.
  const Table* table() const { return table_; }

 private:
  enum class Backing : std::uint8_t { None, Table, Entry, Reference };
  using Visitor = void (*)(void*, const Value&, const RecordField&);

  void Walk(void* visit, Visitor visitor, bool withTypeName = true) const;
  void WalkEntry(void* visit, Visitor visitor, bool withTypeName) const;
  void WalkReference(void* visit, Visitor visitor, bool withTypeName = true) const;
  // The member at `position`; `key`, when given, is its key as already read.
  RecordField EntryField(std::int64_t position, const Value* key = nullptr) const;
  bool EntryPresent(std::int64_t position) const;
  RecordField ReferenceField(std::string_view key) const;
  std::int64_t LastEntryPosition(const Value& key) const;
  std::int64_t TypeNamePosition() const;
  std::int64_t LastEntryPosition(std::string_view key) const;
  bool PlainEntryOrder() const;
  TablePtr ReferenceTable() const;

  // The text keys of an entry, each with the position of the last member stored under it, made on
  // the first lookup and shared by copies of the view: readers look a record up by name many times,
  // and a key read from the buffer costs several table lookups.
  struct KeyIndex;
  const KeyIndex* Index() const;
  std::int64_t ScanLastPosition(std::string_view key, std::int64_t from) const;

  Backing backing_ = Backing::None;
  const Table* table_ = nullptr;
  TablePtr owned_;
  EntryView entry_;
  // The key of an entry in its parent, or of a reference's owner: name_, or read from the parent
  // entry at namePosition_ when that is set.
  Value Name() const;

  Value name_;  // an entry's key in its parent; a reference's owner's key
  std::int64_t position_ = 0;
  EntryView parent_;
  std::int64_t namePosition_ = 0;
  mutable std::shared_ptr<const KeyIndex> index_;
};

// One stored value of a record: a plain value or a nested record (absent when neither).
class RecordField {
 public:
  RecordField() = default;
  explicit RecordField(Value plain) : plain_(std::move(plain)) {}
  explicit RecordField(RecordView record) : record_(std::move(record)) {}

  bool isAbsent() const { return !record_ && plain_.isAbsent(); }
  bool isRecord() const { return static_cast<bool>(record_); }
  // The nested record (none for a plain value).
  const RecordView& record() const { return record_; }
  // A plain value (absent for a record).
  const Value& plain() const { return plain_; }
  // The value a table of the record holds here: the plain value, or the nested record as a table.
  Value value() const { return record_ ? record_.ToValue() : plain_; }

 private:
  Value plain_;
  RecordView record_;
};

inline RecordField RecordView::Get(const char* key) const {
  return Get(std::string_view(key));
}

}  // namespace glimmora::core::bundle
