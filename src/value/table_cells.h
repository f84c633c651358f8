#pragma once
// The storage pieces of a table (value/table.h): held cells (a value's content with its kind, or
// in weak tables a weak pointer with the kind it had), the map part's block of entries, their kinds
// and its index, the one-word keys, and the probe a key is looked for with. Only tables use them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "value/value.h"

namespace glimmora::value::detail {

struct TableCells {
  using Payload = Value::Payload;
  using Tag = std::uint8_t;  // a held kind; kWeakTag set: the content is a weak pointer of that kind
  static constexpr Tag kWeakTag = 0x80;
  static constexpr size_t kScanLimit = 4;  // map parts with room for up to this many are scanned
  static constexpr size_t npos = static_cast<size_t>(-1);

  // An element of the list part.
  struct Cell {
    Payload p;
    Tag tag = 0;
    Cell() noexcept {}
    Cell(Cell&& o) noexcept;
    Cell& operator=(Cell&&) = delete;
    ~Cell();
  };

  // The list part's cells: a vector of cells that grows by moving the cells' bytes (a cell's content is
  // shared and weak pointers and inline values, none of which points into itself), so that a long
  // list grows without a move and a destruction per element at each doubling.
  class CellArray {
   public:
    CellArray() noexcept = default;
    CellArray(CellArray&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)) {}
    CellArray& operator=(CellArray&&) = delete;
    CellArray(const CellArray&) = delete;
    ~CellArray() {
      clear();
      std::free(data_);
    }

    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    Cell& operator[](size_t i) noexcept { return data_[i]; }
    const Cell& operator[](size_t i) const noexcept { return data_[i]; }
    const Cell* begin() const noexcept { return data_; }
    const Cell* end() const noexcept { return data_ + size_; }

    void reserve(size_t capacity);
    Cell& emplace_back() {
      if (size_ == capacity_) reserve(capacity_ < 4 ? 4 : capacity_ * 2);
      return *new (&data_[size_++]) Cell();
    }
    // Drops the cells from `size` on (never grows).
    void shrink(size_t size) noexcept {
      while (size_ > size) data_[--size_].~Cell();
    }
    void clear() noexcept { shrink(0); }

   private:
    Cell* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
  };

  // A key that is not a word of its own (a table, function or handle, held strongly or weakly, or a
  // maths value), held in a box of its own; `address` is a reference's identity.
  struct KeyBox {
    Payload p;
    Tag tag = 0;
    std::uintptr_t address = 0;
  };
  // A map key in one word: an integer, a number's bits, a boolean, a string's text (one owner of
  // it), or the box of any other key. Its kind is the entry's key tag (0: an erased entry).
  union KeyWord {
    std::uint64_t bits;
    std::int64_t i;
    double d;
    const SharedText* s;
    KeyBox* box;
  };
  // An entry of the map part: the key word and the value's content (24 bytes); the kinds of both
  // are kept beside the entries (MapBlock).
  struct Entry {
    KeyWord key;
    Payload value;
    Entry() noexcept : key{0} {}
  };
  static_assert(sizeof(Entry) == 24, "an entry is a key word and a value's content");

  // The map part's one allocation: room for `capacity` entries (made as they are taken), then their
  // key kinds and value kinds, then (past kScanLimit) an open-addressed index of entry position + 1
  // (0: empty), one, two or four bytes a slot, with a quarter or more of its slots empty however full
  // the entries are.
  class MapBlock {
   public:
    MapBlock() = default;
    explicit MapBlock(std::uint32_t capacity);
    MapBlock(MapBlock&& o) noexcept { Swap(o); }
    MapBlock& operator=(MapBlock&& o) noexcept {
      MapBlock(std::move(o)).Swap(*this);
      return *this;
    }
    ~MapBlock();  // frees the memory; the entries' contents must have been dropped or moved

    std::uint32_t capacity() const { return capacity_; }
    Entry* entries() const { return reinterpret_cast<Entry*>(bytes_); }
    Tag* keyTags() const { return reinterpret_cast<Tag*>(bytes_ + capacity_ * sizeof(Entry)); }
    Tag* valueTags() const { return keyTags() + capacity_; }
    bool indexed() const { return mask_ != 0; }
    size_t mask() const { return mask_; }
    std::uint32_t slot(size_t i) const {
      if (width_ == 1) return slots()[i];
      return WideSlot(i);
    }
    void put(size_t i, std::uint32_t v) {
      if (width_ == 1)
        slots()[i] = static_cast<std::uint8_t>(v);
      else
        PutWide(i, v);
    }

   private:
    void Swap(MapBlock& o) noexcept;
    std::uint32_t WideSlot(size_t i) const;
    void PutWide(size_t i, std::uint32_t v);
    std::uint8_t* slots() const { return reinterpret_cast<std::uint8_t*>(valueTags() + capacity_); }
    std::uint8_t* bytes_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t mask_ = 0;  // slot count - 1; 0: not indexed
    std::uint8_t width_ = 0;
  };

  // A key being looked for: its kind, its hash and what identifies it.
  struct Probe {
    Kind kind;
    size_t hash;
    std::uint64_t bits = 0;  // integer, number bits, boolean, reference address
    std::string_view text;   // a string's text; a maths value's bytes
    const SharedText* box = nullptr;
  };

  static Value Normalize(const Value& key);
  static std::string_view MathsBytes(const Value& v);
  static Probe ProbeOf(const Value& key);  // a normalized key
  static Probe TextProbe(std::string_view text, size_t hash) {
    return Probe{Kind::String, hash, 0, text, nullptr};
  }

  // Keys.
  static bool Matches(const KeyWord& k, Tag tag, const Probe& probe) {
    if (tag == static_cast<Tag>(Kind::String) && probe.kind == Kind::String)
      return k.s == probe.box || (k.s->hash() == probe.hash && SameText(k.s->text(), probe.text));
    return MatchesOther(k, tag, probe);
  }
  static bool MatchesOther(const KeyWord& k, Tag tag, const Probe& probe);
  static size_t HashOfKey(const KeyWord& k, Tag tag, bool& dead);
  static bool KeyDead(const KeyWord& k, Tag tag) noexcept {
    return tag == 0 || ((tag & kWeakTag) && k.box->p.w.expired());
  }
  static Value LoadKey(const KeyWord& k, Tag tag);
  static void PutKey(KeyWord& k, Tag& tag, Value key, bool weak) {  // into an empty word
    if (key.kind_ != Kind::String) return PutOtherKey(k, tag, std::move(key), weak);
    k.s = key.p_.s.Release();
    tag = static_cast<Tag>(Kind::String);
    key.kind_ = Kind::Nil;
  }
  static void PutOtherKey(KeyWord& k, Tag& tag, Value key, bool weak);
  static void DropKey(KeyWord& k, Tag& tag) noexcept {
    if (tag == static_cast<Tag>(Kind::String)) {
      tag = 0;
      return TextPtr::Drop(k.s);
    }
    if (tag != 0) DropOtherKey(k, tag);
  }
  static void DropOtherKey(KeyWord& k, Tag& tag) noexcept;
  static bool Boxed(Kind kind) noexcept {
    return kind != Kind::Integer && kind != Kind::Number && kind != Kind::Boolean && kind != Kind::String;
  }

  // Contents.
  static bool Dead(const Payload& p, Tag tag) noexcept {
    return tag == 0 || ((tag & kWeakTag) && p.w.expired());
  }
  static Value Load(const Payload& p, Tag tag) {
    if (tag & kWeakTag) return LoadWeak(p, tag);
    Value v(static_cast<Kind>(tag));
    Value::CopyPayload(v.kind_, p, v.p_);
    return v;
  }
  static Value LoadWeak(const Payload& p, Tag tag);
  // Load into `out` without the steps of an assignment when `out` holds nothing.
  static void LoadInto(const Payload& p, Tag tag, Value& out) {
    if ((tag & kWeakTag) || !out.isAbsent()) {
      out = Load(p, tag);
      return;
    }
    Value::CopyPayload(static_cast<Kind>(tag), p, out.p_);
    out.kind_ = static_cast<Kind>(tag);
  }
  static void Put(Payload& p, Tag& tag, Value v, bool weak) noexcept;
  // Puts a present value without references over content without references (no count to change, no
  // weak pointer to make, nothing to release); false, with nothing done, in every other case.
  static bool PutPlain(Payload& p, Tag& tag, const Value& v) noexcept {
    if (v.kind_ == Kind::Nil || Value::Counted(v.kind_) || (tag & kWeakTag) ||
        Value::Counted(static_cast<Kind>(tag)))
      return false;
    Value::CopyPlain(v.kind_, v.p_, p);
    tag = static_cast<Tag>(v.kind_);
    return true;
  }
  // Put into a cell that holds nothing.
  static void PutFresh(Payload& p, Tag& tag, Value v, bool weak) noexcept {
    if (weak) return Put(p, tag, std::move(v), weak);
    Value::MovePayload(v.kind_, v.p_, p);
    tag = static_cast<Tag>(v.kind_);
    v.kind_ = Kind::Nil;
  }
  static void Drop(Payload& p, Tag& tag) noexcept;
  static void Relocate(Payload& from, Tag& fromTag, Payload& to, Tag& toTag) noexcept;
};

}  // namespace glimmora::value::detail
