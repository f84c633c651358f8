#include "core/bundle/buffer_members.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

struct Key {
  ofbs::Type tag = ofbs::Type::NONE;
  flatbuffers::Offset<void> table;
};

bool BuildKey(flatbuffers::FlatBufferBuilder& builder, const Value& name, Key& key) {
  if (const std::string* text = name.asString()) {
    key.tag = ofbs::Type::TString;
    key.table = ofbs::CreateTString(builder, builder.CreateString(*text)).Union();
    return true;
  }
  if (auto whole = WholeNumberKey(name)) {
    if (!FitsInt32(*whole)) {
      ERROR("FEncoder: the number key " + ToText(name) +
            " is outside the 32-bit range; the member is not written");
      return false;
    }
    key.tag = ofbs::Type::TInt;
    key.table = ofbs::CreateTInt(builder, static_cast<std::int32_t>(*whole)).Union();
    return true;
  }
  ERROR("FEncoder: a member needs a text or whole-number key, not " + ToText(name));
  return false;
}

std::uint32_t AddMember(flatbuffers::FlatBufferBuilder& builder, const Key& key, ofbs::Type valueTag,
                        std::uint32_t value) {
  // Fields are added in slot order (key tag, key, value tag, value), as every writer of the format
  // does; the generated CreateMember adds them by size and would lay the table out differently.
  ofbs::MemberBuilder member(builder);
  member.add_key_type(key.tag);
  member.add_key(key.table);
  member.add_value_type(valueTag);
  member.add_value(flatbuffers::Offset<void>(value));
  return member.Finish().o;
}

// A zero is left out as the field's default; a negative zero is written, so that it keeps its sign.
template <class Make>
std::uint32_t WithSignedZero(flatbuffers::FlatBufferBuilder& builder, double value, Make make) {
  const bool negativeZero = value == 0.0 && std::signbit(value);
  if (negativeZero) builder.ForceDefaults(true);
  const std::uint32_t table = make();
  if (negativeZero) builder.ForceDefaults(false);
  return table;
}

}  // namespace

std::optional<std::int64_t> WholeNumberKey(const Value& name) {
  if (name.isInteger()) return name.asInteger();
  if (name.isNumber()) {
    const double d = *name.asNumber();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

MemberOffset StringMember(flatbuffers::FlatBufferBuilder& builder, const Value& name,
                          std::string_view value) {
  if (value.empty()) return std::nullopt;
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  auto str = builder.CreateString(value.data(), value.size());
  return AddMember(builder, key, ofbs::Type::TString, ofbs::CreateTString(builder, str).o);
}

MemberOffset ReferenceMember(flatbuffers::FlatBufferBuilder& builder, const Value& name,
                             std::string_view staticId) {
  if (staticId.empty()) return std::nullopt;
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  auto str = builder.CreateString(staticId.data(), staticId.size());
  return AddMember(builder, key, ofbs::Type::TRefrence, ofbs::CreateTRefrence(builder, str).o);
}

MemberOffset IntMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, std::int64_t value) {
  if (!FitsInt32(value)) {
    ERROR("FEncoder: the integer " + std::to_string(value) + " under " + ToText(name) +
          " is outside the 32-bit range; the member is not written");
    return std::nullopt;
  }
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  return AddMember(builder, key, ofbs::Type::TInt,
                   ofbs::CreateTInt(builder, static_cast<std::int32_t>(value)).o);
}

MemberOffset FloatMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, double value) {
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  const std::uint32_t table = WithSignedZero(
      builder, value, [&] { return ofbs::CreateTFloat(builder, static_cast<float>(value)).o; });
  return AddMember(builder, key, ofbs::Type::TFloat, table);
}

MemberOffset DoubleMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, double value) {
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  const std::uint32_t table =
      WithSignedZero(builder, value, [&] { return ofbs::CreateTDouble(builder, value).o; });
  return AddMember(builder, key, ofbs::Type::TDouble, table);
}

MemberOffset BoolMember(flatbuffers::FlatBufferBuilder& builder, const Value& name, bool value) {
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  // A boolean is always present: false is the stored byte 0, not an absent field.
  builder.ForceDefaults(true);
  auto table = ofbs::CreateTBool(builder, value);
  builder.ForceDefaults(false);
  return AddMember(builder, key, ofbs::Type::TBool, table.o);
}

MemberOffset ClassMember(flatbuffers::FlatBufferBuilder& builder, const Value& name,
                         const std::uint32_t* members, std::size_t count) {
  // The vector first, then the key: the order in which the format's writers build a class member.
  builder.StartVector(count, sizeof(flatbuffers::uoffset_t));
  for (std::size_t i = count; i > 0; --i)
    builder.PushElement(flatbuffers::Offset<ofbs::Member>(members[i - 1]));
  auto vector =
      flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>>(builder.EndVector(count));
  Key key;
  if (!BuildKey(builder, name, key)) return std::nullopt;
  return AddMember(builder, key, ofbs::Type::TClass, ofbs::CreateTClass(builder, vector).o);
}

// ---- MemberTables

void MemberTables::Learn(Layout layout, std::uint32_t table, bool aligned) {
  if (!aligned) return;
  const std::uint8_t* at = builder_.GetCurrentBufferPointer() + builder_.GetSize() - table;
  vtables_[layout] = static_cast<std::uint32_t>(static_cast<std::int64_t>(table) +
                                                flatbuffers::ReadScalar<flatbuffers::soffset_t>(at));
}

// A table laid out by hand: room for its bytes (zeros) with its vtable offset at its start; the caller
// writes the fields into the room, counted from the table's start. The builder lays the same bytes
// out field by field.
template <std::size_t N>
std::uint8_t* MemberTables::Room(Layout layout, std::uint32_t& table) {
  static_assert(FLATBUFFERS_LITTLEENDIAN, "tables are laid out by hand in little-endian order");
  static constexpr std::array<std::uint8_t, N> kZeros{};
  builder_.PushBytes(kZeros.data(), N);
  table = builder_.GetSize();
  std::uint8_t* at = builder_.GetCurrentBufferPointer();
  const auto offset = static_cast<flatbuffers::soffset_t>(static_cast<std::int64_t>(vtables_[layout]) -
                                                          static_cast<std::int64_t>(table));
  std::memcpy(at, &offset, sizeof offset);
  return at;
}

// Every table this writer builds starts at a four-byte boundary (each ends with an offset or a
// length); one that does not is left to the builder.
std::uint32_t MemberTables::OneOffset(std::uint32_t target, bool reference) {
  const bool aligned = builder_.GetSize() % 4 == 0;
  if (!aligned || vtables_[kOneOffset] == 0) {
    const flatbuffers::Offset<flatbuffers::String> text(target);
    const std::uint32_t table =
        reference ? ofbs::CreateTRefrence(builder_, text).o : ofbs::CreateTString(builder_, text).o;
    Learn(kOneOffset, table, aligned);
    return table;
  }
  // [vtable offset][offset of the target, from where it is stored]
  const std::uint32_t relative = builder_.GetSize() + 4 - target;
  std::uint32_t table;
  std::memcpy(Room<8>(kOneOffset, table) + 4, &relative, sizeof relative);
  return table;
}

bool MemberTables::BuildKey(const Value& name, Key& key) {
  if (const std::string* text = name.asString()) {
    key.tag = static_cast<std::uint8_t>(ofbs::Type::TString);
    key.table = OneOffset(builder_.CreateString(*text).o, false);
    return true;
  }
  bundle::Key built;
  if (!bundle::BuildKey(builder_, name, built)) return false;
  key.tag = static_cast<std::uint8_t>(built.tag);
  key.table = built.table.o;
  return true;
}

std::uint32_t MemberTables::Member(const Key& key, std::uint8_t valueTag, std::uint32_t value) {
  const bool aligned = builder_.GetSize() % 4 == 0;
  if (!aligned || vtables_[kMember] == 0) {
    const std::uint32_t table = AddMember(builder_, bundle::Key{static_cast<ofbs::Type>(key.tag), key.table},
                                          static_cast<ofbs::Type>(valueTag), value);
    Learn(kMember, table, aligned);
    return table;
  }
  // AddMember pushes the key tag, the key (after three bytes of padding), the value tag and the value
  // (the same); from the table's start: [vtable offset][value][pad][value tag][key][pad][key tag].
  const std::uint32_t start = builder_.GetSize();
  const std::uint32_t valueAt = start + 16 - value;
  const std::uint32_t keyAt = start + 8 - key.table;
  std::uint32_t table;
  std::uint8_t* at = Room<20>(kMember, table);
  std::memcpy(at + 4, &valueAt, sizeof valueAt);
  at[11] = valueTag;
  std::memcpy(at + 12, &keyAt, sizeof keyAt);
  at[19] = key.tag;
  return table;
}

MemberOffset MemberTables::String(const Value& name, std::string_view value) {
  if (value.empty()) return std::nullopt;
  Key key;
  if (!BuildKey(name, key)) return std::nullopt;
  const std::uint32_t text = builder_.CreateString(value.data(), value.size()).o;
  return Member(key, static_cast<std::uint8_t>(ofbs::Type::TString), OneOffset(text, false));
}

MemberOffset MemberTables::Reference(const Value& name, std::string_view staticId) {
  if (staticId.empty()) return std::nullopt;
  Key key;
  if (!BuildKey(name, key)) return std::nullopt;
  const std::uint32_t text = builder_.CreateString(staticId.data(), staticId.size()).o;
  return Member(key, static_cast<std::uint8_t>(ofbs::Type::TRefrence), OneOffset(text, true));
}

MemberOffset MemberTables::Double(const Value& name, double value) {
  Key key;
  if (!BuildKey(name, key)) return std::nullopt;
  const bool aligned = builder_.GetSize() % 4 == 0;
  // A zero is the field's default and left out; a negative zero is written (WithSignedZero).
  const bool stored = !(value == 0.0 && !std::signbit(value));
  const Layout layout = !stored ? kNoField : builder_.GetSize() % 8 == 0 ? kDoubleAligned : kDoubleAfterPad;
  std::uint32_t table;
  if (!aligned || vtables_[layout] == 0) {
    table = WithSignedZero(builder_, value, [&] { return ofbs::CreateTDouble(builder_, value).o; });
    Learn(layout, table, aligned);
  } else if (layout == kNoField) {
    Room<4>(layout, table);
  } else {
    // [vtable offset][the double] and, when the double had to be aligned, four bytes of padding.
    std::uint8_t* at = layout == kDoubleAligned ? Room<12>(layout, table) : Room<16>(layout, table);
    std::memcpy(at + 4, &value, sizeof value);
  }
  return Member(key, static_cast<std::uint8_t>(ofbs::Type::TDouble), table);
}

MemberOffset MemberTables::Bool(const Value& name, bool value) {
  Key key;
  if (!BuildKey(name, key)) return std::nullopt;
  const bool aligned = builder_.GetSize() % 4 == 0;
  std::uint32_t table;
  if (!aligned || vtables_[kOneByte] == 0) {
    builder_.ForceDefaults(true);
    table = ofbs::CreateTBool(builder_, value).o;
    builder_.ForceDefaults(false);
    Learn(kOneByte, table, aligned);
  } else {
    // [vtable offset][three bytes of padding][the byte]
    Room<8>(kOneByte, table)[7] = value ? 1 : 0;
  }
  return Member(key, static_cast<std::uint8_t>(ofbs::Type::TBool), table);
}

MemberOffset MemberTables::Class(const Value& name, const std::uint32_t* members, std::size_t count) {
  builder_.StartVector(count, sizeof(flatbuffers::uoffset_t));
  for (std::size_t i = count; i > 0; --i)
    builder_.PushElement(flatbuffers::Offset<ofbs::Member>(members[i - 1]));
  const std::uint32_t vector = builder_.EndVector(count);
  Key key;
  if (!BuildKey(name, key)) return std::nullopt;
  return Member(key, static_cast<std::uint8_t>(ofbs::Type::TClass), OneOffset(vector, false));
}

}  // namespace glimmora::core::bundle
