#include "value/table.h"

#include <algorithm>
#include <bit>

#include "value/class_record.h"
#include "value/error.h"
#include "value/function.h"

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
  entries_.reserve(fieldCount);
}

// ---- lookup

size_t Table::FindEntryOf(const KeyProbe& probe) const {
  if (!index_.built()) {
    for (size_t pos = 0; pos < entries_.size(); ++pos)
      if (Cells::Matches(entries_[pos].key, entries_[pos].key_tag, probe)) return pos;
    return Cells::npos;
  }
  for (size_t i = probe.hash & index_.mask();; i = (i + 1) & index_.mask()) {
    const std::uint32_t slot = index_.at(i);
    if (slot == 0) return Cells::npos;
    const HeldEntry& e = entries_[slot - 1];
    if (Cells::Matches(e.key, e.key_tag, probe)) return slot - 1;
  }
}

Value Table::FoundValue(const KeyProbe& probe) const {
  const size_t pos = FindEntryOf(probe);
  if (pos == Cells::npos) return Value();
  const HeldEntry& e = entries_[pos];
  if (mode_ != WeakMode::None && (Cells::Dead(e.key, e.key_tag) || Cells::Dead(e.value, e.value_tag)))
    return Value();
  return Cells::Load(e.value, e.value_tag);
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
  if (entries_.empty()) return false;
  const size_t pos = FindEntryOf(probe);
  if (pos == Cells::npos) return false;
  const HeldEntry& e = entries_[pos];
  if (mode_ != WeakMode::None && (Cells::Dead(e.key, e.key_tag) || Cells::Dead(e.value, e.value_tag)))
    return false;
  out = Cells::Load(e.value, e.value_tag);
  return true;
}

Value Table::rawget(std::int64_t index) const {
  if (outside_) return OutsideGet(Value::integer(index));
  if (index >= 1 && static_cast<std::uint64_t>(index) <= array_.size()) {
    const HeldCell& c = array_[index - 1];
    return Cells::Load(c.p, c.tag);
  }
  if (entries_.empty()) return Value();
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

// ---- writes

void Table::rawset(std::string_view key, Value value) {
  SetTextKey(nullptr, key, std::move(value));
}

void Table::SetTextKey(const TextPtr* box, std::string_view text, Value value) {
  if (SetBound(text, value)) return;
  if (outside_) return OutsideSet(box ? Value(*box) : Value(text), std::move(value));
  const KeyProbe probe = Cells::TextProbe(text, box ? (*box)->hash() : TextHash(text));
  const size_t pos = entries_.empty() ? Cells::npos : FindEntryOf(probe);
  if (pos != Cells::npos) {
    if (value.isAbsent()) return MapEraseAt(pos);
    HeldEntry& e = entries_[pos];
    return Cells::Put(e.value, e.value_tag, std::move(value), weakValues());
  }
  if (value.isAbsent()) return;
  MapAppend(box ? Value(*box) : Value(text), std::move(value));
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
  if (slot.position_ < entries_.size() && !value.isAbsent()) {
    HeldEntry& e = entries_[slot.position_];
    if (e.key_tag == static_cast<Cells::Tag>(Kind::String) && e.key.s == slot.key_.p_.s)
      return Cells::Put(e.value, e.value_tag, value, weakValues());
  }
  rawset(slot.key_, value);
  slot.position_ = value.isAbsent() ? Cells::npos : SlotPosition(slot);
}

size_t Table::SlotPosition(FieldSlot& slot) const {
  if (outside_ || !slot.key_.isString() || entries_.empty()) return Cells::npos;
  const size_t pos = FindEntryOf(Cells::TextProbe(*slot.key_.asString(), slot.key_.p_.s->hash()));
  if (pos == Cells::npos) return pos;  // a bound name
  const HeldEntry& e = entries_[pos];
  if (e.key.s != slot.key_.p_.s) slot.key_ = Value(e.key.s);  // the same text, as the entry holds it
  return pos;
}

void Table::MapSet(const KeyProbe& probe, Value key, Value value) {
  const size_t pos = entries_.empty() ? Cells::npos : FindEntryOf(probe);
  if (pos != Cells::npos) {
    if (value.isAbsent()) return MapEraseAt(pos);
    HeldEntry& e = entries_[pos];
    return Cells::Put(e.value, e.value_tag, std::move(value), weakValues());
  }
  if (!value.isAbsent()) MapAppend(std::move(key), std::move(value));
}

void Table::MapAppend(Value key, Value value) {
  if (tombstones_ > Cells::kScanLimit && tombstones_ * 2 > entries_.size()) Compact();
  if (entries_.size() == entries_.capacity()) entries_.reserve(std::max<size_t>(4, entries_.capacity() * 2));
  HeldEntry& e = entries_.emplace_back();
  Cells::Put(e.key, e.key_tag, std::move(key), weakKeys());
  Cells::Put(e.value, e.value_tag, std::move(value), weakValues());
  ++map_live_;
  IndexAppendedEntry(entries_.size() - 1);
}

void Table::MapEraseAt(size_t pos) {
  HeldEntry& e = entries_[pos];
  if (e.key_tag == 0) return;
  Cells::Payload key, value;
  Cells::Tag key_tag = 0, value_tag = 0;
  Cells::Relocate(e.key, e.key_tag, key, key_tag);  // a tombstone now; released below
  Cells::Relocate(e.value, e.value_tag, value, value_tag);
  --map_live_;
  ++tombstones_;
  Cells::Drop(key, key_tag);
  Cells::Drop(value, value_tag);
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
    array_.resize(static_cast<size_t>(i - 1));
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
    HeldEntry& e = entries_[pos];
    if (Cells::Dead(e.key, e.key_tag) || Cells::Dead(e.value, e.value_tag)) return;
    HeldCell& c = array_.emplace_back();
    Cells::Relocate(e.value, e.value_tag, c.p, c.tag);
    MapEraseAt(pos);
  }
}

// ---- index upkeep

void Table::IndexAppendedEntry(size_t pos) {
  if (entries_.size() <= Cells::kScanLimit) return;
  const bool full = entries_.size() * 4 > index_.capacity() * 3;
  if (!index_.built() || full || pos + 1 >= index_.largest()) return RebuildKeyIndex();
  bool dead = false;
  const HeldEntry& e = entries_[pos];
  size_t i = Cells::HashOfHeld(e.key, e.key_tag, dead) & index_.mask();
  while (index_.at(i) != 0) i = (i + 1) & index_.mask();
  index_.put(i, static_cast<std::uint32_t>(pos + 1));
}

// Sizes the index for the entries' capacity and enters every live entry; entries whose weak key or
// value died become tombstones, since their key can no longer be hashed.
void Table::RebuildKeyIndex() {
  if (entries_.size() <= Cells::kScanLimit) return index_.Clear();
  const size_t room = std::max(entries_.capacity(), entries_.size() + 1);
  index_.Reset(std::bit_ceil(room * 4 / 3 + 1), room);
  for (size_t pos = 0; pos < entries_.size(); ++pos) {
    HeldEntry& e = entries_[pos];
    if (e.key_tag == 0) continue;
    bool dead = false;
    const size_t hash = Cells::HashOfHeld(e.key, e.key_tag, dead);
    if (dead || Cells::Dead(e.value, e.value_tag)) {
      MapEraseAt(pos);
      continue;
    }
    size_t i = hash & index_.mask();
    while (index_.at(i) != 0) i = (i + 1) & index_.mask();
    index_.put(i, static_cast<std::uint32_t>(pos + 1));
  }
}

void Table::Compact() {
  std::vector<HeldEntry> live;
  live.reserve(entries_.size() - tombstones_);
  for (auto& e : entries_)
    if (Cells::EntryLive(e)) live.push_back(std::move(e));
  entries_ = std::move(live);
  map_live_ = static_cast<std::uint32_t>(entries_.size());
  tombstones_ = 0;
  index_.Clear();
  RebuildKeyIndex();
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

size_t Table::count() const {
  if (outside_ || mode_ != WeakMode::None) {
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }
  return array_.size() + map_live_;
}

void Table::clear() {
  if (outside_) {
    for (const auto& entry : OutsideEntries()) OutsideSet(entry.first, Value());
    return;
  }
  std::vector<HeldCell> cells = std::move(array_);
  std::vector<HeldEntry> entries = std::move(entries_);
  array_.clear();
  entries_.clear();
  index_.Clear();
  map_live_ = 0;
  tombstones_ = 0;
}  // the old contents are released here, once the table is consistent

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
  const size_t total = na + t_->entries_.size();
  while (pos_ < total) {
    if (pos_ < na) {
      const HeldCell& c = t_->array_[pos_];
      if (!Cells::Dead(c.p, c.tag)) return;
    } else if (Cells::EntryLive(t_->entries_[pos_ - na])) {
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
  if (pos_ - na >= t_->entries_.size()) return {};
  const HeldEntry& e = t_->entries_[pos_ - na];
  return {Cells::Load(e.key, e.key_tag), Cells::Load(e.value, e.value_tag)};
}

}  // namespace glimmora::value
