// The storage of tables: held cells (strong or weak content with its kind), key hashing and matching,
// and the open-addressed index of the map part.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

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

void TableCells::CellArray::reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  if (capacity > std::numeric_limits<size_t>::max() / sizeof(Cell))
    throw std::length_error("table list too long");
  // The cells move as bytes: realloc keeps them (or moves them, mapping large blocks anew).
  void* grown = std::realloc(static_cast<void*>(data_), capacity * sizeof(Cell));
  if (!grown) throw std::bad_alloc();
  data_ = static_cast<Cell*>(grown);
  capacity_ = capacity;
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

bool TableCells::MatchesOther(const KeyWord& k, Tag tag, const Probe& probe) {
  if (tag == 0 || static_cast<Kind>(tag & ~kWeakTag) != probe.kind) return false;
  switch (probe.kind) {
    case Kind::String:
      return k.s == probe.box || (k.s->hash() == probe.hash && SameText(k.s->text(), probe.text));
    case Kind::Integer:
    case Kind::Number:
    case Kind::Boolean:
      return k.bits == probe.bits;
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return k.box->address == probe.bits && !((tag & kWeakTag) && k.box->p.w.expired());
    default:
      return MathsBytes(Load(k.box->p, k.box->tag)) == probe.text;
  }
}

size_t TableCells::HashOfKey(const KeyWord& k, Tag tag, bool& dead) {
  dead = KeyDead(k, tag);
  if (dead) return 0;
  const Kind kind = static_cast<Kind>(tag & ~kWeakTag);
  switch (kind) {
    case Kind::String:
      return k.s->hash();
    case Kind::Integer:
    case Kind::Number:
    case Kind::Boolean:
      return Mix(k.bits ^ (static_cast<std::uint64_t>(kind) << 56));
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return Mix(k.box->address ^ (static_cast<std::uint64_t>(kind) << 56));
    default:
      return TextHash(MathsBytes(Load(k.box->p, k.box->tag)));
  }
}

Value TableCells::LoadKey(const KeyWord& k, Tag tag) {
  switch (static_cast<Kind>(tag)) {
    case Kind::String: {
      TextPtr held = TextPtr::Adopt(k.s);
      Value v(held);
      held.Release();
      return v;
    }
    case Kind::Integer:
      return Value::integer(k.i);
    case Kind::Number:
      return Value::number(k.d);
    case Kind::Boolean:
      return Value::boolean(k.bits != 0);
    default:
      return tag == 0 ? Value() : Load(k.box->p, k.box->tag);
  }
}

void TableCells::PutOtherKey(KeyWord& k, Tag& tag, Value key, bool weak) {
  const Kind kind = key.kind_;
  switch (kind) {
    case Kind::Integer:
      k.i = key.p_.i;
      break;
    case Kind::Number:
      k.d = key.p_.d;
      break;
    case Kind::Boolean:
      k.bits = key.p_.b ? 1 : 0;
      break;
    default: {
      auto box = std::make_unique<KeyBox>();
      box->address = reinterpret_cast<std::uintptr_t>(key.address());
      Put(box->p, box->tag, std::move(key), weak);
      tag = box->tag;
      k.box = box.release();
      return;
    }
  }
  tag = static_cast<Tag>(kind);
}

void TableCells::DropOtherKey(KeyWord& k, Tag& tag) noexcept {
  const Tag held = tag;
  tag = 0;
  if (Boxed(static_cast<Kind>(held & ~kWeakTag))) {
    std::unique_ptr<KeyBox> box(std::exchange(k.box, nullptr));
    Drop(box->p, box->tag);
  }
  k.bits = 0;
}

// ---- the map block

TableCells::MapBlock::MapBlock(std::uint32_t capacity) : capacity_(capacity) {
  size_t slotCount = 0;
  if (capacity > kScanLimit) {
    slotCount = std::bit_ceil(size_t{capacity} * 4 / 3 + 1);
    width_ = capacity < 0xffu ? 1 : capacity < 0xffffu ? 2 : 4;
    mask_ = static_cast<std::uint32_t>(slotCount - 1);
  }
  const size_t size = capacity * (sizeof(Entry) + 2) + slotCount * width_;
  bytes_ = static_cast<std::uint8_t*>(::operator new(size));
  // Kinds and slots all empty; an entry is made when it is taken (Table::MapAppend, RebuildMap).
  std::memset(keyTags(), 0, capacity * 2 + slotCount * width_);
}

TableCells::MapBlock::~MapBlock() {
  ::operator delete(bytes_);
}

void TableCells::MapBlock::Swap(MapBlock& o) noexcept {
  std::swap(bytes_, o.bytes_);
  std::swap(capacity_, o.capacity_);
  std::swap(mask_, o.mask_);
  std::swap(width_, o.width_);
}

std::uint32_t TableCells::MapBlock::WideSlot(size_t i) const {
  switch (width_) {
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, &slots()[i * 2], sizeof v);
      return v;
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, &slots()[i * 4], sizeof v);
      return v;
    }
  }
}

void TableCells::MapBlock::PutWide(size_t i, std::uint32_t v) {
  switch (width_) {
    case 2: {
      const auto narrow = static_cast<std::uint16_t>(v);
      std::memcpy(&slots()[i * 2], &narrow, sizeof narrow);
      return;
    }
    default:
      std::memcpy(&slots()[i * 4], &v, sizeof v);
  }
}

}  // namespace detail
}  // namespace glimmora::value
