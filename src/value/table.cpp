#include "value/table.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "value/class_record.h"
#include "value/error.h"
#include "value/function.h"
#include "value/text_keys.h"

namespace glimmora::value {

using Cells = detail::TableCells;

TablePtr Table::List(std::initializer_list<Value> values) {
  auto t = Make(values.size(), 0);
  for (const auto& v : values) t->push(v);
  return t;
}

TablePtr Table::List(const Values& values) {
  auto t = Make(values.size(), 0);
  for (const auto& v : values) t->push(v);
  return t;
}

TablePtr Table::Make(std::size_t listSize, std::size_t fieldCount) {
  auto t = Make();
  t->reserve(listSize, fieldCount);
  return t;
}

void Table::reserve(std::size_t listSize, std::size_t fieldCount) {
  if (outside_) return;
  array_.reserve(listSize);
  if (fieldCount > map_.capacity()) RebuildMap(static_cast<std::uint32_t>(fieldCount));
}

Table::~Table() {
  DropEntries(map_, map_size_);
}

// ---- entries

bool Table::EntryDead(size_t pos) const {
  return Cells::KeyDead(EntryAt(pos).key, KeyTagAt(pos)) || Cells::Dead(EntryAt(pos).value, ValueTagAt(pos));
}

bool Table::EntryLive(size_t pos) const {
  return KeyTagAt(pos) != 0 && !EntryDead(pos);
}

// Releases the contents of the first `count` entries of a block that no table holds any more.
void Table::DropEntries(MapBlock& block, size_t count) noexcept {
  for (size_t pos = 0; pos < count; ++pos) {
    Cells::DropKey(block.entries()[pos].key, block.keyTags()[pos]);
    Cells::Drop(block.entries()[pos].value, block.valueTags()[pos]);
  }
}

// ---- lookup

size_t Table::FindEntryOf(const KeyProbe& probe, size_t* free) const {
  if (!map_.indexed()) {
    for (size_t pos = 0; pos < map_size_; ++pos)
      if (Cells::Matches(EntryAt(pos).key, KeyTagAt(pos), probe)) return pos;
    if (free) *free = Cells::npos;
    return Cells::npos;
  }
  for (size_t i = probe.hash & map_.mask();; i = (i + 1) & map_.mask()) {
    const std::uint32_t slot = map_.slot(i);
    if (slot == 0) {
      if (free) *free = i;
      return Cells::npos;
    }
    if (Cells::Matches(EntryAt(slot - 1).key, KeyTagAt(slot - 1), probe)) return slot - 1;
  }
}

Value Table::FoundValue(const KeyProbe& probe) const {
  const size_t pos = FindEntryOf(probe);
  if (pos == Cells::npos) return Value();
  if (mode_ != WeakMode::None && EntryDead(pos)) return Value();
  return Cells::Load(EntryAt(pos).value, ValueTagAt(pos));
}

Value Table::rawget(const Value& key) const {
  if (outside_) return key.isAbsent() ? Value() : OutsideGet(key);
  if (key.isString()) return RawGetText(*key.asString(), key.p_.s->hash());
  if (key.isAbsent()) return Value();
  if (auto i = key.asInteger(); i && key.isNumeric()) return rawget(*i);
  return FoundValue(Cells::ProbeOf(key));
}

Value Table::rawget(std::string_view key) const {
  if (outside_) return OutsideGet(Value(key));
  return RawGetText(key, TextHash(key));
}

Value Table::RawGetText(std::string_view key, size_t hash) const {
  Value found;
  RawGetInto(Cells::TextProbe(key, hash), found);
  return found;
}

// The own field named by a text probe into `out` (absent when there is none); true when present.
bool Table::RawGetInto(const KeyProbe& probe, Value& out) const {
  if (outside_) {
    out = OutsideGet(Value(probe.text));
    return !out.isAbsent();
  }
  if (GetBound(probe.text, out)) return !out.isAbsent();
  if (map_size_ == 0) return false;
  const size_t pos = FindEntryOf(probe);
  if (pos == Cells::npos) return false;
  if (mode_ != WeakMode::None && EntryDead(pos)) return false;
  Cells::LoadInto(EntryAt(pos).value, ValueTagAt(pos), out);
  return true;
}

Value Table::rawget(std::string_view key, size_t hash, bool& lasting) const {
  lasting = false;
  if (outside_) return rawget(key);
  Value found;
  if (GetBound(key, found)) return found;
  if (map_size_ != 0) {
    const size_t pos = FindEntryOf(Cells::TextProbe(key, hash));
    if (pos != Cells::npos) {
      // A weak entry whose value died answers absent, but a write over it fills it again in place.
      if (mode_ == WeakMode::None || !EntryDead(pos))
        Cells::LoadInto(EntryAt(pos).value, ValueTagAt(pos), found);
      return found;
    }
  }
  lasting = true;
  return found;
}

Value Table::rawget(std::int64_t index) const {
  if (outside_) return OutsideGet(Value::integer(index));
  if (index >= 1 && static_cast<std::uint64_t>(index) <= array_.size()) {
    const HeldCell& c = array_[index - 1];
    return Cells::Load(c.p, c.tag);
  }
  if (map_size_ == 0) return Value();
  return FoundValue(Cells::ProbeOf(Value::integer(index)));
}

Value Table::GetText(std::string_view key, size_t hash) const {
  const KeyProbe probe = Cells::TextProbe(key, hash);  // hashed once for the whole chain
  Value found;
  for (const Table* t = this; t; t = t->class_.get())
    if (t->RawGetInto(probe, found)) return found;
  return Value();
}

Value Table::get(const Value& key) const {
  if (key.isString()) return GetText(*key.asString(), key.p_.s->hash());
  Value own = rawget(key);
  if (!own.isAbsent() || !class_) return own;
  return class_->get(key);
}

Value Table::get(std::string_view key) const {
  return GetText(key, TextHash(key));
}

Value Table::get(std::string_view key, bool& fromClass) const {
  const KeyProbe probe = Cells::TextProbe(key, TextHash(key));
  Value found;
  fromClass = false;
  if (RawGetInto(probe, found)) return found;
  fromClass = true;
  for (const Table* t = class_.get(); t; t = t->class_.get())
    if (t->RawGetInto(probe, found)) return found;
  fromClass = false;
  return Value();
}

// ---- writes

void Table::rawset(std::string_view key, Value value) {
  SetTextKey(nullptr, key, std::move(value));
}

void Table::SetTextKey(const TextPtr* box, std::string_view text, Value value, Value* owned) {
  if (SetBound(text, value)) return;
  NoteTextChange();
  if (outside_) return OutsideSet(box ? Value(*box) : Value(text), std::move(value));
  const size_t hash = box ? (*box)->hash() : TextHash(text);
  const KeyProbe probe = Cells::TextProbe(text, hash);
  size_t free = Cells::npos;
  const size_t pos = map_size_ == 0 ? Cells::npos : FindEntryOf(probe, &free);
  if (pos != Cells::npos) {
    if (value.isAbsent()) return MapEraseAt(pos);
    return Cells::Put(EntryAt(pos).value, ValueTagAt(pos), std::move(value), weakValues());
  }
  if (value.isAbsent()) return;
  if (owned != nullptr) return MapAppend(std::move(*owned), std::move(value), hash, free);
  MapAppend(box ? Value(*box) : Value(KeyText(text, hash)), std::move(value), hash, free);
}

void Table::rawset(Value&& key, Value value) {
  if (!key.isString() || outside_) return rawset(std::as_const(key), std::move(value));
  SetTextKey(&key.p_.s, *key.asString(), std::move(value), &key);
}

void Table::rawset(const Value& key, Value value) {
  if (key.isString()) return SetTextKey(&key.p_.s, *key.asString(), std::move(value));
  Value k = Cells::Normalize(key);
  if (outside_) return OutsideSet(k, std::move(value));
  if (k.isInteger() && ListSet(k.p_.i, value)) return;
  const KeyProbe probe = Cells::ProbeOf(k);  // before k moves: a maths key's probe views its bytes
  MapSet(probe, k, std::move(value));
}

void Table::SlotWrite(FieldSlot& slot, const Value& value) {
  if (slot.position_ < map_size_ && !value.isAbsent()) {
    const size_t pos = slot.position_;
    if (KeyTagAt(pos) == static_cast<Cells::Tag>(Kind::String) &&
        EntryAt(pos).key.s == slot.key_.p_.s.get()) {
      NoteTextChange();
      return Cells::Put(EntryAt(pos).value, ValueTagAt(pos), value, weakValues());
    }
  }
  rawset(slot.key_, value);
  slot.position_ = value.isAbsent() ? Cells::npos : SlotPosition(slot);
}

size_t Table::SlotPosition(FieldSlot& slot) const {
  if (outside_ || !slot.key_.isString() || map_size_ == 0) return Cells::npos;
  const size_t pos = FindEntryOf(Cells::TextProbe(*slot.key_.asString(), slot.key_.p_.s->hash()));
  if (pos == Cells::npos) return pos;              // a bound name
  if (EntryAt(pos).key.s != slot.key_.p_.s.get())  // the same text, as the entry holds it
    slot.key_ = Cells::LoadKey(EntryAt(pos).key, KeyTagAt(pos));
  return pos;
}

void Table::MapSet(const KeyProbe& probe, Value key, Value value) {
  size_t free = Cells::npos;
  const size_t pos = map_size_ == 0 ? Cells::npos : FindEntryOf(probe, &free);
  if (pos != Cells::npos) {
    if (value.isAbsent()) return MapEraseAt(pos);
    return Cells::Put(EntryAt(pos).value, ValueTagAt(pos), std::move(value), weakValues());
  }
  if (!value.isAbsent()) MapAppend(std::move(key), std::move(value), probe.hash, free);
}

// Appends the entry of a key that is not there; `hash` is the key's, `freeSlot` the index slot that
// the search for it ended on (npos: not known).
void Table::MapAppend(Value key, Value value, size_t hash, size_t freeSlot) {
  if (map_size_ == map_.capacity()) {
    const bool erasedMostly = tombstones_ > Cells::kScanLimit && tombstones_ * 2 > map_size_;
    RebuildMap(erasedMostly ? map_.capacity() : std::max<std::uint32_t>(4, map_.capacity() * 2));
    freeSlot = Cells::npos;
  }
  const size_t pos = map_size_;
  new (&EntryAt(pos)) HeldEntry();
  Cells::PutKey(EntryAt(pos).key, KeyTagAt(pos), std::move(key), weakKeys());
  Cells::PutFresh(EntryAt(pos).value, ValueTagAt(pos), std::move(value), weakValues());
  ++map_size_;
  ++map_live_;
  ++shapeChanges_;
  IndexEntry(pos, hash, freeSlot);
}

void Table::MapEraseAt(size_t pos) {
  if (KeyTagAt(pos) == 0) return;
  Cells::KeyWord key = EntryAt(pos).key;  // the entry is a tombstone from here; released below
  Cells::Tag keyTag = std::exchange(KeyTagAt(pos), Cells::Tag{0});
  Cells::Payload value;
  Cells::Tag valueTag = 0;
  Cells::Relocate(EntryAt(pos).value, ValueTagAt(pos), value, valueTag);
  --map_live_;
  ++tombstones_;
  ++shapeChanges_;
  Cells::DropKey(key, keyTag);
  Cells::Drop(value, valueTag);
}

// Handles a write at list position i when it touches the list part; false leaves it to the map part.
bool Table::ListSet(std::int64_t i, Value& value) {
  const auto n = static_cast<std::int64_t>(array_.size());
  if (i >= 1 && i <= n) {
    if (!value.isAbsent()) {
      HeldCell& c = array_[i - 1];
      Cells::Put(c.p, c.tag, std::move(value), weakValues());
      return true;
    }
    for (std::int64_t j = i + 1; j <= n; ++j) {
      const HeldCell& c = array_[j - 1];
      Value moved = Cells::Load(c.p, c.tag);
      if (!moved.isAbsent()) MapSet(Cells::ProbeOf(Value::integer(j)), Value::integer(j), std::move(moved));
    }
    array_.shrink(static_cast<size_t>(i - 1));
    return true;
  }
  if (i != n + 1 || value.isAbsent()) return false;
  if (map_live_ > 0) {
    const size_t pos = FindEntryOf(Cells::ProbeOf(Value::integer(i)));
    if (pos != Cells::npos) MapEraseAt(pos);
  }
  HeldCell& c = array_.emplace_back();
  Cells::Put(c.p, c.tag, std::move(value), weakValues());
  MigrateIntoList();
  return true;
}

void Table::MigrateIntoList() {
  while (map_live_ > 0) {
    const size_t pos =
        FindEntryOf(Cells::ProbeOf(Value::integer(static_cast<std::int64_t>(array_.size() + 1))));
    if (pos == Cells::npos) return;
    if (EntryDead(pos)) return;
    HeldCell& c = array_.emplace_back();
    Cells::Relocate(EntryAt(pos).value, ValueTagAt(pos), c.p, c.tag);
    MapEraseAt(pos);
  }
}

// ---- index upkeep

void Table::IndexEntry(size_t pos, size_t hash, size_t freeSlot) {
  if (!map_.indexed()) return;
  size_t i = freeSlot;
  if (i == Cells::npos)
    for (i = hash & map_.mask(); map_.slot(i) != 0; i = (i + 1) & map_.mask()) {
    }
  map_.put(i, static_cast<std::uint32_t>(pos + 1));
}

// Moves the live entries, in order, into a block with room for `capacity` (at least as many as
// live) and indexes them; erased entries and those whose weak key or value died stay behind and are
// released once the table is whole again (releasing may run destructors that reach this table).
void Table::RebuildMap(std::uint32_t capacity) {
  if (map_size_ == 0) {  // nothing to move: a fresh block
    map_ = MapBlock(std::max<std::uint32_t>(capacity, 1));
    map_live_ = tombstones_ = 0;
    return;
  }
  MapBlock old = std::exchange(map_, MapBlock(std::max(capacity, map_live_ + 1)));
  const size_t oldSize = map_size_;
  map_size_ = 0;
  for (size_t pos = 0; pos < oldSize; ++pos) {
    HeldEntry& from = old.entries()[pos];
    Tag& keyTag = old.keyTags()[pos];
    Tag& valueTag = old.valueTags()[pos];
    if (keyTag == 0 || Cells::KeyDead(from.key, keyTag) || Cells::Dead(from.value, valueTag)) continue;
    const size_t to = map_size_++;
    new (&EntryAt(to)) HeldEntry();
    EntryAt(to).key = std::exchange(from.key, Cells::KeyWord{0});
    KeyTagAt(to) = std::exchange(keyTag, Tag{0});
    Cells::Relocate(from.value, valueTag, EntryAt(to).value, ValueTagAt(to));
    bool dead = false;
    IndexEntry(to, Cells::HashOfKey(EntryAt(to).key, KeyTagAt(to), dead), Cells::npos);
  }
  map_live_ = map_size_;
  tombstones_ = 0;
  DropEntries(old, oldSize);
}

// ---- sizes

std::int64_t Table::length() const {
  if (outside_) return OutsideLength();
  if (!weakValues()) return static_cast<std::int64_t>(array_.size());
  std::int64_t n = 0;
  for (const auto& c : array_) {
    if (Cells::Dead(c.p, c.tag)) break;
    ++n;
  }
  return n;
}

void Table::push(Value value) {
  if (!outside_ && !weakValues()) {
    if (value.isAbsent()) return;  // pushing absent writes nothing
    if (array_.size() == array_.capacity()) array_.reserve(std::max<size_t>(4, array_.capacity() * 2));
    HeldCell& c = array_.emplace_back();
    Value::MovePayload(value.kind_, value.p_, c.p);  // into an empty cell: nothing to release
    c.tag = static_cast<Cells::Tag>(value.kind_);
    value.kind_ = Kind::Nil;
    if (map_live_ > 0) MigrateIntoList();
    return;
  }
  rawset(Value::integer(length() + 1), std::move(value));
}

size_t Table::CountByWalking() const {
  size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

void Table::clear() {
  NoteTextChange();
  ++shapeChanges_;
  if (outside_) {
    for (const auto& entry : OutsideEntries()) OutsideSet(entry.first, Value());
    return;
  }
  Cells::CellArray cells = std::move(array_);
  MapBlock entries = std::move(map_);
  const size_t used = map_size_;
  array_.clear();
  map_size_ = 0;
  map_live_ = 0;
  tombstones_ = 0;
  DropEntries(entries, used);  // the old contents are released once the table is consistent
}

// ---- iteration

Table::Iterator::Iterator(const Table* t, size_t pos) : t_(t), pos_(pos) {
  if (t_->outside_ && pos_ != npos)
    outside_ = std::make_shared<const std::vector<value_type>>(t_->OutsideEntries());
  Settle();
}

void Table::Iterator::Settle() {
  if (pos_ == npos) return;
  if (outside_) {
    if (pos_ >= outside_->size()) pos_ = npos;
    return;
  }
  const size_t na = t_->array_.size();
  const size_t total = na + t_->map_size_;
  while (pos_ < total) {
    if (pos_ < na) {
      const HeldCell& c = t_->array_[pos_];
      if (!Cells::Dead(c.p, c.tag)) return;
    } else if (t_->EntryLive(pos_ - na)) {
      return;
    }
    ++pos_;
  }
  pos_ = npos;
}

Table::Iterator::value_type Table::Iterator::operator*() const {
  if (pos_ == npos) return {};
  if (outside_) return (*outside_)[pos_];
  const size_t na = t_->array_.size();
  if (pos_ < na) {
    const HeldCell& c = t_->array_[pos_];
    return {Value::integer(static_cast<std::int64_t>(pos_ + 1)), Cells::Load(c.p, c.tag)};
  }
  const size_t pos = pos_ - na;
  if (pos >= t_->map_size_) return {};
  return {Cells::LoadKey(t_->EntryAt(pos).key, t_->KeyTagAt(pos)),
          Cells::Load(t_->EntryAt(pos).value, t_->ValueTagAt(pos))};
}

}  // namespace glimmora::value
