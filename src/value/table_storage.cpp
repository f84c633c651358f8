// The storage of tables: held cells (strong or weak content with its kind), key hashing and matching,
// and the open-addressed index of the map part.
#include <cmath>
#include <cstring>

#include "value/class_record.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::value {
namespace {

bool IsReference(Kind k) {
  return k == Kind::Table || k == Kind::Function || k == Kind::Handle;
}

std::shared_ptr<const void> Erased(const Value& v) {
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

Value Revived(Kind k, std::shared_ptr<const void> p) {
  if (!p) return Value();
  auto raw = std::const_pointer_cast<void>(p);
  switch (k) {
    case Kind::Table:
      return Value(std::static_pointer_cast<Table>(raw));
    case Kind::Function:
      return Value(FunctionPtr(std::static_pointer_cast<const FunctionObject>(p)));
    case Kind::Handle:
      return Value(std::static_pointer_cast<NativeObject>(raw));
    default:
      return Value();
  }
}

size_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

// The bytes a maths key is identified by (its components; a matrix's boxed components).
template <class T>
std::string_view BytesOf(const T* v) {
  return {reinterpret_cast<const char*>(v), sizeof(T)};
}

}  // namespace

namespace detail {

std::string_view TableCells::MathsBytes(const Value& v) {
  switch (v.kind()) {
    case Kind::Vector1:
      return BytesOf(v.as<maths::vector1>());
    case Kind::Vector2:
      return BytesOf(v.as<maths::vector2>());
    case Kind::Vector3:
      return BytesOf(v.as<maths::vector3>());
    case Kind::Vector4:
      return BytesOf(v.as<maths::vector4>());
    case Kind::Quaternion:
      return BytesOf(v.as<maths::Quaternion>());
    case Kind::Color:
      return BytesOf(v.as<maths::Color>());
    case Kind::Matrix33:
      return BytesOf(v.as<maths::Matrix33>());
    case Kind::Matrix44:
      return BytesOf(v.as<maths::Matrix44>());
    case Kind::VectorArray: {
      const std::span<const float> floats = maths::FloatsOf(*v.as<maths::AnyVectorArray>());
      return {reinterpret_cast<const char*>(floats.data()), floats.size_bytes()};
    }
    default:
      return {};
  }
}

// ---- cells

Value TableCells::LoadWeak(const Payload& p, Tag tag) {
  return Revived(static_cast<Kind>(tag & ~kWeakTag), p.w.lock());
}

void TableCells::Drop(Payload& p, Tag& tag) noexcept {
  if (tag & kWeakTag)
    p.w.~weak_ptr();
  else
    Value::DestroyPayload(static_cast<Kind>(tag), p);
  tag = 0;
}

void TableCells::Relocate(Payload& from, Tag& fromTag, Payload& to, Tag& toTag) noexcept {
  if (fromTag & kWeakTag) {
    new (&to.w) std::weak_ptr<const void>(std::move(from.w));
    from.w.~weak_ptr();
  } else {
    Value::MovePayload(static_cast<Kind>(fromTag), from, to);
  }
  toTag = fromTag;
  fromTag = 0;
}

void TableCells::Put(Payload& p, Tag& tag, Value v, bool weak) noexcept {
  // The old content goes last: releasing it may run destructors that reach this table.
  Payload old;
  Tag oldTag = 0;
  Relocate(p, tag, old, oldTag);
  if (weak && IsReference(v.kind_)) {
    new (&p.w) std::weak_ptr<const void>(Erased(v));
    tag = static_cast<Tag>(kWeakTag | static_cast<Tag>(v.kind_));
  } else {
    Value::MovePayload(v.kind_, v.p_, p);
    tag = static_cast<Tag>(v.kind_);
    v.kind_ = Kind::Nil;
  }
  Drop(old, oldTag);
}

TableCells::Cell::Cell(Cell&& o) noexcept {
  Relocate(o.p, o.tag, p, tag);
}

TableCells::Cell::~Cell() {
  Drop(p, tag);
}

TableCells::Entry::Entry(Entry&& o) noexcept {
  Relocate(o.key, o.key_tag, key, key_tag);
  Relocate(o.value, o.value_tag, value, value_tag);
}

TableCells::Entry::~Entry() {
  Drop(key, key_tag);
  Drop(value, value_tag);
}

// ---- keys

Value TableCells::Normalize(const Value& key) {
  if (key.isAbsent()) throw Error("table index is nil");
  if (key.isNumber()) {
    double d = *key.asNumber();
    if (std::isnan(d)) throw Error("table index is NaN");
    if (auto i = key.asInteger()) return Value::integer(*i);
  }
  return key;
}

TableCells::Probe TableCells::ProbeOf(const Value& key) {
  Probe probe{key.kind(), 0, 0, {}, nullptr};
  switch (key.kind()) {
    case Kind::String:
      probe.box = key.p_.s.get();
      probe.text = probe.box->text();
      probe.hash = probe.box->hash();
      return probe;
    case Kind::Integer:
      probe.bits = static_cast<std::uint64_t>(key.p_.i);
      break;
    case Kind::Number:
      std::memcpy(&probe.bits, &key.p_.d, sizeof probe.bits);
      break;
    case Kind::Boolean:
      probe.bits = key.p_.b ? 1 : 0;
      break;
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      probe.bits = reinterpret_cast<std::uintptr_t>(key.address());
      break;
    default:
      probe.text = MathsBytes(key);
      probe.hash = TextHash(probe.text);
      return probe;
  }
  probe.hash = Mix(probe.bits ^ (static_cast<std::uint64_t>(key.kind()) << 56));
  return probe;
}

bool TableCells::MatchesOther(const Payload& p, Tag tag, const Probe& probe) {
  if (tag == 0 || static_cast<Kind>(tag & ~kWeakTag) != probe.kind) return false;
  switch (probe.kind) {
    case Kind::String:
      return p.s.get() == probe.box || (p.s->hash() == probe.hash && p.s->text() == probe.text);
    case Kind::Integer:
      return static_cast<std::uint64_t>(p.i) == probe.bits;
    case Kind::Number:
      return std::memcmp(&p.d, &probe.bits, sizeof probe.bits) == 0;
    case Kind::Boolean:
      return (p.b ? 1u : 0u) == probe.bits;
    case Kind::Table:
      return reinterpret_cast<std::uintptr_t>(tag & kWeakTag ? p.w.lock().get() : p.t.get()) == probe.bits;
    case Kind::Function:
      return reinterpret_cast<std::uintptr_t>(tag & kWeakTag ? p.w.lock().get() : p.f.get()) == probe.bits;
    case Kind::Handle:
      return reinterpret_cast<std::uintptr_t>(tag & kWeakTag ? p.w.lock().get() : p.h.get()) == probe.bits;
    default:
      return MathsBytes(Load(p, tag)) == probe.text;
  }
}

size_t TableCells::HashOfHeld(const Payload& p, Tag tag, bool& dead) {
  dead = Dead(p, tag);
  if (dead) return 0;
  if (static_cast<Kind>(tag) == Kind::String) return p.s->hash();
  Value key = Load(p, tag);
  dead = key.isAbsent();
  return dead ? 0 : ProbeOf(key).hash;
}

// ---- index

std::uint32_t TableCells::KeyIndex::largest() const {
  return width_ == 1 ? 0xffu : width_ == 2 ? 0xffffu : 0xffffffffu;
}

void TableCells::KeyIndex::Reset(size_t slotCount, size_t largestPosition) {
  width_ = largestPosition < 0xffu ? 1 : largestPosition < 0xffffu ? 2 : 4;
  mask_ = static_cast<std::uint32_t>(slotCount - 1);
  slots_ = std::make_unique<std::uint8_t[]>(slotCount * width_);  // zeroed: every slot empty
}

void TableCells::KeyIndex::Clear() {
  slots_.reset();
  mask_ = 0;
  width_ = 0;
}

std::uint32_t TableCells::KeyIndex::Wide(size_t i) const {
  switch (width_) {
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, &slots_[i * 2], sizeof v);
      return v;
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, &slots_[i * 4], sizeof v);
      return v;
    }
  }
}

void TableCells::KeyIndex::put(size_t i, std::uint32_t v) {
  switch (width_) {
    case 1:
      slots_[i] = static_cast<std::uint8_t>(v);
      return;
    case 2: {
      const auto narrow = static_cast<std::uint16_t>(v);
      std::memcpy(&slots_[i * 2], &narrow, sizeof narrow);
      return;
    }
    default:
      std::memcpy(&slots_[i * 4], &v, sizeof v);
  }
}

}  // namespace detail
}  // namespace glimmora::value
