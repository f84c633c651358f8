#pragma once
// Table: the open record of the dynamic layer (maps, lists, objects and, as ClassRecord, classes).
//
// Invariants:
// - Keys are any value but absent; a number key with an integral value is the integer key (1.0 and 1
//   name one entry), as the script side does. Writing absent erases the entry.
// - The list part holds the keys 1..n, all present; length() is n: it stops at the first absent
//   element. Writing absent at a position k <= n moves k+1..n to the map part, so length becomes k-1.
// - The map part keeps insertion order; iteration gives the list part in position order, then the map
//   part in insertion order. Erased entries leave tombstones that later insertions compact. Writing
//   existing keys while iterating is safe; adding keys while iterating may skip or repeat entries.
// - Storage: the list part is one array of cells (a value's content and its kind, 24 bytes); the map
//   part one allocation of entries in insertion order (a key word and a value's content, 24 bytes),
//   their kinds (a byte each for key and value) and, past four entries of room, an open-addressed
//   index of entry positions (one to four bytes a slot). A key word is an integer, a number's bits, a
//   boolean or a string's text; other keys (references, maths values) sit in a box of their own. A
//   string key keeps the text of the value it was set with (shared, hashed once); a key given as
//   plain text takes the runtime's shared copy of it (value/text_keys.h).
// - A weak table holds its reference keys or values (tables, functions, handles) weakly: an entry
//   whose key or value has died is absent, is skipped by iteration and does not count in length.
//   Only weak tables hold weak pointers; count() is kept for the others and walks only a weak table.
// - The class link is what makes a table an object: field lookup (get) reads own fields first, then
//   the class record and its bases. Writing always writes the receiver's own field.
// - Typed C++ classes may bind some names to C++ fields (GetBound/SetBound); those are own fields.
//   Which names a class binds is fixed by its type (the value a bound name answers may change).
// - The shape count (shapeChanges) grows each time a key of the map part (every text key is one)
//   gains or loses its entry, the table is cleared or kept outside, or the class link is set; a value
//   written over a present entry leaves it. So while it stays the same, a text key found absent in a
//   lasting way (rawget with `lasting`) is still absent, and the class link is the same record.
// - A FieldSlot prepares own-field writes by one text key (a member written again and again): it
//   keeps where the key's entry is and the key as that entry holds it, and a write through it checks
//   that the entry there is still that key's before writing it in place. It writes what rawset does in
//   every case: a name a typed class binds never gets an entry, so its writes always reach SetBound.
// - A table may keep its entries outside the core (a script's own table seen by the runtime): it says
//   so with KeepEntriesOutside, and every read, write, length and walk goes through its Outside*
//   overrides instead of the storage here. A walk over such a table sees the entries of its start.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "value/table_cells.h"
#include "value/value.h"

namespace glimmora::value {

enum class WeakMode : std::uint8_t { None, Keys, Values, Both };

class Table : public std::enable_shared_from_this<Table> {
 public:
  explicit Table(WeakMode mode = WeakMode::None) : mode_(mode) {}
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  virtual ~Table();

  static TablePtr Make(WeakMode mode = WeakMode::None) { return std::make_shared<Table>(mode); }
  // A table with room for a list of `listSize` and `fieldCount` other entries.
  static TablePtr Make(std::size_t listSize, std::size_t fieldCount);
  void reserve(std::size_t listSize, std::size_t fieldCount);
  // A list of the given values (positions 1..n).
  static TablePtr List(std::initializer_list<Value> values);
  static TablePtr List(const Values& values);

  // Own fields.
  Value rawget(const Value& key) const;
  Value rawget(std::string_view key) const;
  Value rawget(std::int64_t index) const;
  void rawset(const Value& key, Value value);
  // The same with a key the table may take over: a new entry of a text key keeps that very text.
  void rawset(Value&& key, Value value);
  void rawset(std::string_view key, Value value);
  void rawset(std::int64_t index, Value value) { rawset(Value::integer(index), std::move(value)); }
  bool has(const Value& key) const { return !rawget(key).isAbsent(); }
  bool has(std::string_view key) const { return !rawget(key).isAbsent(); }
  // Text keys without a detour through Value.
  Value rawget(const char* key) const { return rawget(std::string_view(key)); }
  Value rawget(const std::string& key) const { return rawget(std::string_view(key)); }
  void rawset(const char* key, Value value) { rawset(std::string_view(key), std::move(value)); }
  void rawset(const std::string& key, Value value) { rawset(std::string_view(key), std::move(value)); }
  bool has(const char* key) const { return has(std::string_view(key)); }
  bool has(const std::string& key) const { return has(std::string_view(key)); }

  // Own-field writes through a prepared key (see the invariants above).
  class FieldSlot {
   public:
    explicit FieldSlot(Value key) : key_(std::move(key)) {}
    const Value& key() const { return key_; }

   private:
    friend class Table;
    Value key_;
    std::size_t position_ = static_cast<std::size_t>(-1);
  };
  void rawset(FieldSlot& slot, const Value& value) {
    if (slot.position_ < map_size_) {
      const size_t pos = slot.position_;
      if (KeyTagAt(pos) == static_cast<detail::TableCells::Tag>(Kind::String) &&
          EntryAt(pos).key.s == slot.key_.p_.s.get() &&
          detail::TableCells::PutPlain(EntryAt(pos).value, ValueTagAt(pos), value))
        return;
    }
    SlotWrite(slot, value);
  }
  // An own field read through a prepared key: in place while the slot's entry is still that key's,
  // else as rawget(key) reads it. The read leaves the slot as it is.
  Value rawget(const FieldSlot& slot) const {
    if (slot.position_ < map_size_ && mode_ == WeakMode::None) {
      const size_t pos = slot.position_;
      if (KeyTagAt(pos) == static_cast<detail::TableCells::Tag>(Kind::String) &&
          EntryAt(pos).key.s == slot.key_.p_.s.get())
        return detail::TableCells::Load(EntryAt(pos).value, ValueTagAt(pos));
    }
    return rawget(slot.key_);
  }

  // Field lookup: own field, else the class chain.
  Value get(const Value& key) const;
  Value get(std::string_view key) const;
  // The same lookup by text, telling whether the field came from the class chain (an operation
  // the receiver's class holds) rather than from the receiver's own fields.
  Value get(std::string_view key, bool& fromClass) const;
  // An own field by text whose TextHash the caller has taken already.
  Value rawget(std::string_view key, std::size_t hash) const {
    return outside_ ? rawget(key) : RawGetText(key, hash);
  }
  // The same, telling whether an absent answer lasts while shapeChanges() stays the same: no entry
  // holds the key (a weak entry whose value died does not last: a write fills it again in place) and
  // no bound name answers it, in a table not kept outside (whose entries change beyond the count).
  Value rawget(std::string_view key, std::size_t hash, bool& lasting) const;
  // See the invariants above.
  std::uint64_t shapeChanges() const { return shapeChanges_; }
  // Writing writes the receiver's own field.
  void set(const Value& key, Value value) { rawset(key, std::move(value)); }
  void set(std::string_view key, Value value) { rawset(key, std::move(value)); }
  Value get(const char* key) const { return get(std::string_view(key)); }
  Value get(const std::string& key) const { return get(std::string_view(key)); }
  void set(const char* key, Value value) { rawset(std::string_view(key), std::move(value)); }
  void set(const std::string& key, Value value) { rawset(std::string_view(key), std::move(value)); }

  // List part.
  std::int64_t length() const;
  void push(Value value);  // at length() + 1
  Value at(std::int64_t index) const {
    if (!outside_ && index >= 1 && static_cast<std::uint64_t>(index) <= array_.size()) {
      const HeldCell& c = array_[static_cast<size_t>(index - 1)];
      return detail::TableCells::Load(c.p, c.tag);
    }
    return rawget(index);
  }
  // Every entry, list and map parts (live ones only): kept for a plain table, walked for the others.
  size_t count() const {
    if (outside_ || mode_ != WeakMode::None) return CountByWalking();
    return array_.size() + map_live_;
  }
  bool empty() const { return count() == 0; }
  void clear();

  WeakMode weakMode() const { return mode_; }

  // The class link: for an object its class record, for a class record its base.
  const ClassPtr& classLink() const { return class_; }
  void setClassLink(ClassPtr cls) {
    class_ = std::move(cls);
    ++shapeChanges_;
    NoteTextChange();
  }
  virtual bool isClassRecord() const { return false; }

  // Iteration over live entries: list part first, then map part in insertion order.
  class Iterator {
   public:
    using value_type = std::pair<Value, Value>;
    Iterator(const Table* t, size_t pos);
    value_type operator*() const;
    Iterator& operator++() {
      ++pos_;
      Settle();
      return *this;
    }
    // The end sentinel stays the end however the table changes during the walk.
    bool operator==(const Iterator& o) const { return pos_ == o.pos_; }
    bool operator!=(const Iterator& o) const { return pos_ != o.pos_; }
    static constexpr size_t npos = static_cast<size_t>(-1);

   private:
    void Settle();
    const Table* t_;
    size_t pos_;
    std::shared_ptr<const std::vector<value_type>> outside_;  // the walk's entries of an outside table
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Iterator::npos); }

  // Bound C++ fields of typed classes; the defaults bind nothing.
  virtual bool GetBound(std::string_view /*name*/, Value& /*out*/) const { return false; }
  virtual bool SetBound(std::string_view /*name*/, const Value& /*value*/) { return false; }

 protected:
  // Tables that count the changes of their text-keyed entries and of their class link (class
  // records, whose lookups callers may keep): each such change calls CountChange.
  void CountTextChanges() { countsChanges_ = true; }
  // For tables whose entries live outside the core; called only once KeepEntriesOutside was said.
  void KeepEntriesOutside() {
    outside_ = true;
    ++shapeChanges_;
  }
  virtual Value OutsideGet(const Value& /*key*/) const { return {}; }
  virtual void OutsideSet(const Value& /*key*/, Value /*value*/) {}
  virtual std::int64_t OutsideLength() const { return 0; }
  virtual std::vector<std::pair<Value, Value>> OutsideEntries() const { return {}; }

 private:
  void NoteTextChange() {
    if (countsChanges_) CountChange();
  }
  size_t CountByWalking() const;
  void CountChange();  // class_record.cpp
  bool weakKeys() const { return mode_ == WeakMode::Keys || mode_ == WeakMode::Both; }
  bool weakValues() const { return mode_ == WeakMode::Values || mode_ == WeakMode::Both; }
  using HeldEntry = detail::TableCells::Entry;
  using HeldCell = detail::TableCells::Cell;
  using KeyProbe = detail::TableCells::Probe;
  using MapBlock = detail::TableCells::MapBlock;
  using Tag = detail::TableCells::Tag;
  HeldEntry& EntryAt(size_t pos) const { return map_.entries()[pos]; }
  Tag& KeyTagAt(size_t pos) const { return map_.keyTags()[pos]; }
  Tag& ValueTagAt(size_t pos) const { return map_.valueTags()[pos]; }
  bool EntryLive(size_t pos) const;
  bool EntryDead(size_t pos) const;  // a weak key or value of a held entry died
  // The entry of the probe's key, or npos with `free` (when given) set to the index slot a new entry
  // of the key would take (npos without an index).
  size_t FindEntryOf(const KeyProbe& probe, size_t* free = nullptr) const;
  Value FoundValue(const KeyProbe& probe) const;
  Value RawGetText(std::string_view key, size_t hash) const;
  bool RawGetInto(const KeyProbe& probe, Value& out) const;
  Value GetText(std::string_view key, size_t hash) const;
  // A write through a slot that is not a plain write over its entry's plain content.
  void SlotWrite(FieldSlot& slot, const Value& value);
  // The position of a slot's entry after a write (its key made the entry's own), or npos.
  size_t SlotPosition(FieldSlot& slot) const;
  // A write by text key: `box` is the key's own text when it has one, `owned` a key value whose text
  // a new entry may take over (it is moved from then).
  void SetTextKey(const TextPtr* box, std::string_view text, Value value, Value* owned = nullptr);
  void MapSet(const KeyProbe& probe, Value key, Value value);
  void MapAppend(Value key, Value value, size_t hash, size_t freeSlot);
  void MapEraseAt(size_t pos);
  bool ListSet(std::int64_t i, Value& value);
  void MigrateIntoList();
  void IndexEntry(size_t pos, size_t hash, size_t freeSlot);
  void RebuildMap(std::uint32_t capacity);
  static void DropEntries(MapBlock& block, size_t count) noexcept;

  WeakMode mode_;
  bool outside_ = false;
  bool countsChanges_ = false;
  std::uint32_t map_size_ = 0;    // entries used in the map block, erased ones included
  std::uint32_t map_live_ = 0;    // entries not erased (weak ones may have died since)
  std::uint32_t tombstones_ = 0;  // erased entries still in the block
  std::uint64_t shapeChanges_ = 0;
  ClassPtr class_;
  detail::TableCells::CellArray array_;
  MapBlock map_;
};

}  // namespace glimmora::value
