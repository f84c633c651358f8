#pragma once
// The members of a binary bundle's class entries (ofbs::Member tables), built one at a time into a
// FlatBuffers builder: the key (a TInt table for a whole-number name within 32 bits, else a TString
// table), then the value's table, then the Member with both tags. Each function builds the tables in
// the same order, so that every writer of the format lays out the same bytes; each answers the
// Member's offset, or none when nothing is written (an empty text or id, a key that cannot be stored,
// logged).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace flatbuffers {
class FlatBufferBuilder;
}

namespace glimmora::core::bundle {

using MemberOffset = std::optional<std::uint32_t>;

// A whole-number name: integers, and numbers with an integral value (the integer key of a table).
std::optional<std::int64_t> WholeNumberKey(const Value& name);

MemberOffset StringMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, std::string_view value);
MemberOffset ReferenceMember(flatbuffers::FlatBufferBuilder& builder, const Value& name,
                             std::string_view staticId);
MemberOffset IntMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, std::int64_t value);
MemberOffset FloatMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, double value);
MemberOffset DoubleMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, double value);
MemberOffset BoolMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, bool value);
// A class made of the finished members members[0..count).
MemberOffset ClassMember(flatbuffers::FlatBufferBuilder& builder, const Value& name,
                         const std::uint32_t* members, std::size_t count);

// The same members built into one builder by one writer, which lays out each table of a layout it
// has built once by hand, pointing at that layout's vtable, instead of asking the builder to search
// its vtables again: the bytes are those of the functions above.
class MemberTables {
 public:
  explicit MemberTables(flatbuffers::FlatBufferBuilder& builder) : builder_(builder) {}

  MemberOffset String(const Value& name, std::string_view value);
  MemberOffset Reference(const Value& name, std::string_view staticId);
  MemberOffset Double(const Value& name, double value);
  MemberOffset Bool(const Value& name, bool value);
  MemberOffset Class(const Value& name, const std::uint32_t* members, std::size_t count);

 private:
  // The table layouts written by hand: one offset (texts, ids, classes, text keys), one byte, none
  // (a zero), a double at either alignment, and the member itself.
  enum Layout : std::uint8_t {
    kOneOffset,
    kOneByte,
    kNoField,
    kDoubleAligned,
    kDoubleAfterPad,
    kMember,
    kLayouts
  };
  struct Key {
    std::uint8_t tag = 0;
    std::uint32_t table = 0;
  };
  bool BuildKey(const Value& name, Key& key);
  std::uint32_t OneOffset(std::uint32_t target, bool reference);
  std::uint32_t Member(const Key& key, std::uint8_t valueTag, std::uint32_t value);
  template <std::size_t N>
  std::uint8_t* Room(Layout layout, std::uint32_t& table);
  // Remembers the vtable of the table the builder made at `table` for `layout`.
  void Learn(Layout layout, std::uint32_t table, bool aligned);

  flatbuffers::FlatBufferBuilder& builder_;
  std::array<std::uint32_t, kLayouts> vtables_{};  // 0: not built yet
};

}  // namespace glimmora::core::bundle
