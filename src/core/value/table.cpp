/*
 * Stores a script table in two parts: array_ holds keys 1..n, and entries_ holds the other keys in
 * the order they were added, found through index_. rawget and rawset choose the part from the key,
 * and values move between the parts when the list grows or is cut. get adds the fallback to the
 * class link. In weak tables a slot's object can expire, so readers test for dead slots. With
 * outside_ set, contents are reached through the Outside calls instead.
 */
#include "core/value/table.h"

#include <cmath>
#include <cstring>

#include "core/value/class_record.h"
#include "core/value/error.h"
#include "core/value/function.h"

namespace glimmora::core {
namespace {

bool IsReference(Kind k) {
  return k == Kind::Table || k == Kind::Function || k == Kind::Handle;
}

// Each pointer is stored as the exact type that Slot::load casts back to; a cast through void
// adjusts nothing, so the two switches must stay in step.
std::shared_ptr<const void> Erase(const Value& v) {
  switch (v.kind()) {
    case Kind::Table:
      return v.asTable();
    case Kind::Function:
      return v.asFunction();
    case Kind::Handle:
      return v.asHandle();
    default:
      return nullptr;
  }
}

template <class T>
std::string Bytes(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// An absent value adds nothing, because push then stores nothing: {a, nil, b} gives a at 1 and b
// at 2.
TablePtr Table::List(std::initializer_list<Value> values) {
  auto t = Make();
  for (const auto& v : values) t->push(v);
  return t;
}

TablePtr Table::List(const Values& values) {
  auto t = Make();
  for (const auto& v : values) t->push(v);
  return t;
}

// A weak_kind of Nil marks a strong slot. Otherwise the lock keeps the object alive while the
// typed value is built, and an expired one reads as absent.
Value Table::Slot::load() const {
  if (weak_kind == Kind::Nil) return strong;
  std::shared_ptr<const void> p = weak.lock();
  if (!p) return Value();
  auto raw = std::const_pointer_cast<void>(p);
  switch (weak_kind) {
    case Kind::Table:
      return Value(std::static_pointer_cast<Table>(raw));
    case Kind::Function:
      return Value(FunctionPtr(std::static_pointer_cast<const FunctionObject>(p)));
    case Kind::Handle:
      return Value(std::static_pointer_cast<core::NativeObject>(raw));
    default:
      return Value();
  }
}

bool Table::Slot::dead() const {
  return weak_kind != Kind::Nil ? weak.expired() : strong.isAbsent();
}

// Weakness applies to tables, functions and handles alone; a string or number in a weak table is
// held strongly and does not expire.
Table::Slot Table::Hold(Value v, bool weak) const {
  Slot s;
  if (weak && IsReference(v.kind())) {
    s.weak_kind = v.kind();
    s.weak = Erase(v);
  } else {
    s.strong = std::move(v);
  }
  return s;
}

size_t Table::KeyIdHash::operator()(const KeyView& k) const noexcept {
  size_t h = std::hash<std::uint64_t>{}(k.bits) ^ (static_cast<size_t>(k.kind) * 0x9e3779b97f4a7c15ull);
  if (!k.text.empty()) h ^= std::hash<std::string_view>{}(k.text) + 0x9e3779b9 + (h << 6) + (h >> 2);
  return h;
}

// Integral numbers become integers so that t[2.0] and t[2] name one slot, while 2.5 stays a
// number. Throws on an absent or NaN key.
Value Table::Normalize(const Value& key) {
  if (key.isAbsent()) throw Error("table index is nil");
  if (key.isNumber()) {
    double d = *key.asNumber();
    if (std::isnan(d)) throw Error("table index is NaN");
    if (auto i = key.asInteger()) return Value::integer(*i);
  }
  return key;
}

// Borrows the key's text, so the view must not outlive the key. Integral numbers give the
// integer's view here too, which lets rawget skip Normalize.
Table::KeyView Table::ViewOf(const Value& key) {
  switch (key.kind()) {
    case Kind::String:
      return {Kind::String, 0, *key.asString()};
    case Kind::Integer:
      return {Kind::Integer, static_cast<std::uint64_t>(*key.asInteger()), {}};
    case Kind::Number: {
      double d = *key.asNumber();
      if (auto i = key.asInteger()) return {Kind::Integer, static_cast<std::uint64_t>(*i), {}};
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return {Kind::Number, bits, {}};
    }
    case Kind::Boolean:
      return {Kind::Boolean, *key.asBoolean() ? 1u : 0u, {}};
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return {key.kind(), reinterpret_cast<std::uintptr_t>(key.address()), {}};
    default:
      return {key.kind(), 0, {}};  // value kinds: see IdOf
  }
}

// The owning form of ViewOf, fit to be stored in index_. Two vectors of one kind share the same
// view and differ just in the bytes added here, so maths keys must be looked up through this id.
Table::KeyId Table::IdOf(const Value& key) {
  KeyView v = ViewOf(key);
  KeyId id{v.kind, v.bits, std::string(v.text)};
  switch (key.kind()) {  // maths values key by their bytes
    case Kind::Vector1:
      id.text = Bytes(*key.as<maths::vector1>());
      break;
    case Kind::Vector2:
      id.text = Bytes(*key.as<maths::vector2>());
      break;
    case Kind::Vector3:
      id.text = Bytes(*key.as<maths::vector3>());
      break;
    case Kind::Vector4:
      id.text = Bytes(*key.as<maths::vector4>());
      break;
    case Kind::Quaternion:
      id.text = Bytes(*key.as<maths::Quaternion>());
      break;
    case Kind::Color:
      id.text = Bytes(*key.as<maths::Color>());
      break;
    case Kind::Matrix33:
      id.text = Bytes(*key.as<maths::Matrix33>());
      break;
    case Kind::Matrix44:
      id.text = Bytes(*key.as<maths::Matrix44>());
      break;
    default:
      break;
  }
  return id;
}

// A dead entry may still be indexed, so it is filtered here. The pointer leads into entries_ and
// does not survive an insert or a compaction.
const Table::Entry* Table::FindEntry(const KeyView& id) const {
  auto it = index_.find(id);
  if (it == index_.end()) return nullptr;
  const Entry& e = entries_[it->second];
  if (!e.alive || e.key.dead() || e.value.dead()) return nullptr;
  return &e;
}

Value Table::rawget(const Value& key) const {
  if (outside_) return key.isAbsent() ? Value() : OutsideGet(key);
  // Text keys take the string_view overload so that GetBound is asked before the stored entries.
  if (key.isString()) return rawget(std::string_view(*key.asString()));
  if (key.isAbsent()) return Value();
  if (auto i = key.asInteger(); i && key.isNumeric()) return rawget(*i);
  // Relies on the maths kinds coming last in Kind. The temporary id lives until the end of the
  // statement, long enough for the lookup.
  if (key.kind() >= Kind::Vector1) {
    const Entry* e = FindEntry(IdOf(key).view());
    return e ? e->value.load() : Value();
  }
  const Entry* e = FindEntry(ViewOf(key));
  return e ? e->value.load() : Value();
}

Value Table::rawget(std::string_view key) const {
  if (outside_) return OutsideGet(Value(key));
  Value bound;
  if (GetBound(key, bound)) return bound;
  const Entry* e = FindEntry(KeyView{Kind::String, 0, key});
  return e ? e->value.load() : Value();
}

Value Table::rawget(std::int64_t index) const {
  if (outside_) return OutsideGet(Value::integer(index));
  // Keys are 1-based: index 1 is array_[0]. Zero, negative and larger indices are looked up in the
  // map.
  if (index >= 1 && static_cast<std::uint64_t>(index) <= array_.size()) return array_[index - 1].load();
  const Entry* e = FindEntry(KeyView{Kind::Integer, static_cast<std::uint64_t>(index), {}});
  return e ? e->value.load() : Value();
}

Value Table::get(const Value& key) const {
  Value own = rawget(key);
  // Only an absent value falls through to the class; a stored false counts as found.
  if (!own.isAbsent() || !class_) return own;
  return class_->get(key);
}

Value Table::get(std::string_view key) const {
  for (const Table* t = this; t; t = t->class_.get()) {
    Value v = t->rawget(key);
    if (!v.isAbsent()) return v;
  }
  return Value();
}

void Table::MapErase(const KeyView& id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  Entry& e = entries_[it->second];
  // The entry stays as a tombstone because index_ refers to entries by position, and removing it
  // would shift those behind it. Emptying both slots lets go of the references now, not at the
  // next compaction.
  e.alive = false;
  e.key = Slot();
  e.value = Slot();
  index_.erase(it);
  ++tombstones_;
}

void Table::MapSet(const Value& key, Value value) {
  KeyId id = IdOf(key);
  auto it = index_.find(id);
  if (it != index_.end()) {
    Entry& e = entries_[it->second];
    // The id of a reference key is its address, so a new object at a dead key's address finds the
    // old entry; the key slot must then point at the new object.
    if (e.key.dead()) {  // a weak key died and its address is being reused
      e.key = Hold(key, weakKeys());
    }
    e.value = Hold(std::move(value), weakValues());
    return;
  }
  // Compacts just before a new key is added, when tombstones exceed eight and half of the entries:
  // 9 of 17 qualifies, 9 of 18 does not. Positions change then, so an iterator does not keep its
  // place across such an insert.
  if (tombstones_ > 8 && tombstones_ * 2 > entries_.size()) Compact();
  Entry e;
  e.key = Hold(key, weakKeys());
  e.value = Hold(std::move(value), weakValues());
  entries_.push_back(std::move(e));
  index_.emplace(std::move(id), entries_.size() - 1);
}

void Table::Compact() {
  std::vector<Entry> live;
  live.reserve(entries_.size() - tombstones_);
  index_.clear();
  // Expired weak entries go along with the tombstones. Ids are rebuilt from the loaded keys, since
  // index_ was cleared and positions are new.
  for (auto& e : entries_) {
    if (!e.alive || e.key.dead() || e.value.dead()) continue;
    Value key = e.key.load();
    index_.emplace(IdOf(key), live.size());
    live.push_back(std::move(e));
  }
  entries_ = std::move(live);
  tombstones_ = 0;
}

void Table::MigrateIntoList() {
  for (;;) {
    KeyView next{Kind::Integer, static_cast<std::uint64_t>(array_.size() + 1), {}};
    const Entry* e = FindEntry(next);
    if (!e) return;
    // Copied before MapErase, which empties the entry's slot. Copying the slot rather than its
    // value keeps a weak reference weak.
    Slot value = e->value;
    MapErase(next);
    array_.push_back(std::move(value));
  }
}

void Table::rawset(const Value& key, Value value) {
  // A bound name that takes the value ends the call. The value is not moved here, as it is still
  // needed when SetBound declines.
  if (key.isString() && SetBound(*key.asString(), value)) return;
  Value k = Normalize(key);
  if (outside_) return OutsideSet(k, std::move(value));
  if (k.isInteger()) {
    const std::int64_t i = *k.asInteger();
    const auto n = static_cast<std::int64_t>(array_.size());
    if (i >= 1 && i <= n) {
      if (value.isAbsent()) {
        // Clearing an element cuts the list there, and the live values behind it go to the map.
        // With five elements, clearing 3 leaves two in array_ and puts 4 and 5 in the map; setting
        // 3 again appends it, and MigrateIntoList brings 4 and 5 back.
        for (std::int64_t j = i + 1; j <= n; ++j) {
          Value moved = array_[j - 1].load();
          if (!moved.isAbsent()) MapSet(Value::integer(j), std::move(moved));
        }
        array_.resize(static_cast<size_t>(i - 1));
      } else {
        array_[i - 1] = Hold(std::move(value), weakValues());
      }
      return;
    }
    if (i == n + 1 && !value.isAbsent()) {
      // An entry whose weak value died can still be indexed under this key; it must go, or the key
      // would sit in both parts.
      MapErase(ViewOf(k));
      array_.push_back(Hold(std::move(value), weakValues()));
      MigrateIntoList();
      return;
    }
  }
  if (value.isAbsent()) {
    // Maths keys need the full id, because ViewOf gives all values of one such kind the same view.
    if (k.kind() >= Kind::Vector1)
      MapErase(IdOf(k).view());
    else
      MapErase(ViewOf(k));
    return;
  }
  MapSet(k, std::move(value));
}

// A weak list ends at its first dead slot: if the third of four has expired, the length is 2
// although array_ still has four slots.
std::int64_t Table::length() const {
  if (outside_) return OutsideLength();
  if (!weakValues()) return static_cast<std::int64_t>(array_.size());
  std::int64_t n = 0;
  for (const auto& s : array_) {
    if (s.dead()) break;
    ++n;
  }
  return n;
}

void Table::push(Value value) {
  // In a weak list this may refill a dead slot in the middle rather than append.
  rawset(Value::integer(length() + 1), std::move(value));
}

// Walks the whole table, so the cost grows with its size; dead slots are not counted.
size_t Table::count() const {
  size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

void Table::clear() {
  if (outside_) {
    for (const auto& entry : OutsideEntries()) OutsideSet(entry.first, Value());
    return;
  }
  array_.clear();
  entries_.clear();
  index_.clear();
  tombstones_ = 0;
}

// Outside entries are copied once into a shared vector, so later changes to the table do not show
// in this walk.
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
  // Positions run through array_ and then entries_: with three list slots, position 4 is
  // entries_[1]. Dead slots are stepped over, and running out gives npos, the end mark.
  const size_t na = t_->array_.size();
  const size_t total = na + t_->entries_.size();
  while (pos_ < total) {
    if (pos_ < na) {
      if (!t_->array_[pos_].dead()) return;
    } else {
      const Entry& e = t_->entries_[pos_ - na];
      if (e.alive && !e.key.dead() && !e.value.dead()) return;
    }
    ++pos_;
  }
  pos_ = npos;
}

Table::Iterator::value_type Table::Iterator::operator*() const {
  if (pos_ == npos) return {};
  if (outside_) return (*outside_)[pos_];
  const size_t na = t_->array_.size();
  if (pos_ < na) return {Value::integer(static_cast<std::int64_t>(pos_ + 1)), t_->array_[pos_].load()};
  // Sizes are checked again because the table may have shrunk since the iterator settled.
  if (pos_ - na >= t_->entries_.size()) return {};
  const Entry& e = t_->entries_[pos_ - na];
  return {e.key.load(), e.value.load()};
}

}  // namespace glimmora::core
