#pragma once
// The storage pieces of a table (value/table.h): held cells (a value's content with its kind, or
// in weak tables a weak pointer with the kind it had), the map part's entries, the probe a key is
// looked for with, and the open-addressed index of entry positions. Only tables use them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "value/value.h"

namespace glimmora::value::detail {

struct TableCells {
  using Payload = Value::Payload;
  using Tag = std::uint8_t;  // a held kind; kWeakTag set: the content is a weak pointer of that kind
  static constexpr Tag kWeakTag = 0x80;
  static constexpr size_t kScanLimit = 4;  // map parts up to this size are scanned, not indexed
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
  // An entry of the map part; a key tag of 0 is an erased entry (a tombstone).
  struct Entry {
    Payload key;
    Payload value;
    Tag key_tag = 0;
    Tag value_tag = 0;
    Entry() noexcept {}
    Entry(Entry&& o) noexcept;
    Entry& operator=(Entry&&) = delete;
    ~Entry();
  };
  // A key being looked for: its kind, its hash and what identifies it.
  struct Probe {
    Kind kind;
    size_t hash;
    std::uint64_t bits = 0;  // integer, number bits, boolean, reference address
    std::string_view text;   // a string's text; a maths value's bytes
    const SharedText* box = nullptr;
  };
  // Open-addressed slots holding entry position + 1 (0: empty), one to four bytes each.
  class KeyIndex {
   public:
    bool built() const { return slots_ != nullptr; }
    size_t mask() const { return mask_; }
    size_t capacity() const { return mask_ + 1; }
    std::uint32_t largest() const;  // the largest position + 1 a slot can hold
    void Reset(size_t slotCount, size_t largestPosition);
    void Clear();
    std::uint32_t at(size_t i) const {
      if (width_ == 1) return slots_[i];
      return Wide(i);
    }
    void put(size_t i, std::uint32_t v);

   private:
    std::uint32_t Wide(size_t i) const;
    std::unique_ptr<std::uint8_t[]> slots_;
    std::uint32_t mask_ = 0;
    std::uint8_t width_ = 0;
  };

  static Value Normalize(const Value& key);
  static std::string_view MathsBytes(const Value& v);
  static Probe ProbeOf(const Value& key);  // a normalized key
  static Probe TextProbe(std::string_view text, size_t hash) {
    return Probe{Kind::String, hash, 0, text, nullptr};
  }
  static bool Matches(const Payload& p, Tag tag, const Probe& probe) {
    if (tag != static_cast<Tag>(probe.kind))
      return tag != 0 && (tag & kWeakTag) && MatchesOther(p, tag, probe);
    if (probe.kind == Kind::String)
      return p.s.get() == probe.box || (p.s->hash() == probe.hash && p.s->text() == probe.text);
    return MatchesOther(p, tag, probe);
  }
  static bool MatchesOther(const Payload& p, Tag tag, const Probe& probe);
  static size_t HashOfHeld(const Payload& p, Tag tag, bool& dead);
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
  static void Put(Payload& p, Tag& tag, Value v, bool weak) noexcept;
  static void Drop(Payload& p, Tag& tag) noexcept;
  static void Relocate(Payload& from, Tag& fromTag, Payload& to, Tag& toTag) noexcept;

  static bool EntryLive(const Entry& e) noexcept {
    return e.key_tag != 0 && !Dead(e.key, e.key_tag) && !Dead(e.value, e.value_tag);
  }
};

}  // namespace glimmora::value::detail
