#pragma once
// Checked reads of one member of a verified bundle buffer (internal to the bundle module): the
// decoder and the entry view read members through these. A value read through a table of another
// kind than its tag is checked against the buffer first (and refused with a logged error when it
// does not fit), so no read runs past the end of the bytes. A null member reads as absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bundle/datatype.h"
#include "core/bundle/entry_view.h"
#include "core/value_names.h"
#include "value/value.h"

#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::core::bundle::member {

// A whole number for a TInt key, else the key read as a TString (absent when it holds none).
Value Key(const std::string& buffer, const ofbs::Member* m);

// The field kind of the value; tags without a kind log "Unknow type" and give none.
std::optional<FDatatype> Kind(const ofbs::Member* m);

// Member m as EntryView::ShapeOf answers it (entry_view.h), read in one pass over the member.
MemberShape ShapeOf(const std::string& buffer, const ofbs::Member* m, bool logUnknownKind);

bool AsBool(const std::string& buffer, const ofbs::Member* m);
std::int32_t AsInt(const std::string& buffer, const ofbs::Member* m);
float AsFloat(const std::string& buffer, const ofbs::Member* m);
double AsDouble(const std::string& buffer, const ofbs::Member* m);

std::optional<std::string_view> AsReference(const std::string& buffer, const ofbs::Member* m);

// ---- the reads above that every load makes for every member, here so that they inline ----

constexpr std::uint8_t Tag(ofbs::Type t) {
  return static_cast<std::uint8_t>(t);
}

// A table read through another tag than its own: checked against the buffer now.
const void* CheckedAgainstBuffer(const std::string& buffer, const void* table, std::uint8_t actualTag,
                                 std::uint8_t wantedTag);

inline const void* Checked(const std::string& buffer, const void* table, std::uint8_t actualTag,
                           std::uint8_t wantedTag) {
  if (table == nullptr) return nullptr;
  // A tag the verifier knows was checked with the whole buffer; any other view is checked now.
  if (actualTag == wantedTag && actualTag <= Tag(ofbs::Type::MAX)) return table;
  return CheckedAgainstBuffer(buffer, table, actualTag, wantedTag);
}

template <class T>
const T* ValueAs(const std::string& buffer, const ofbs::Member* m, ofbs::Type wanted) {
  if (m == nullptr) return nullptr;
  return static_cast<const T*>(Checked(buffer, m->value(), Tag(m->value_type()), Tag(wanted)));
}

inline std::optional<std::string_view> TextOf(const flatbuffers::String* text) {
  if (text == nullptr) return std::nullopt;
  return text->string_view();
}

// The text of a key that is not a TInt key (none for number keys and absent texts).
inline std::optional<std::string_view> KeyText(const std::string& buffer, const ofbs::Member* m) {
  if (m == nullptr || m->key_type() == ofbs::Type::TInt) return std::nullopt;
  const auto* key = static_cast<const ofbs::TString*>(
      Checked(buffer, m->key(), Tag(m->key_type()), Tag(ofbs::Type::TString)));
  return key ? TextOf(key->value()) : std::nullopt;
}

inline bool HasNumberKey(const ofbs::Member* m) {
  return m != nullptr && m->key_type() == ofbs::Type::TInt;
}

inline std::uint8_t ValueTag(const ofbs::Member* m) {
  return m ? Tag(m->value_type()) : 0;
}

// The field kind of a value tag, none (without a log) for tags without one.
inline std::optional<FDatatype> KindOfTag(std::uint8_t tag) {
  switch (static_cast<ofbs::Type>(tag)) {
    case ofbs::Type::TBool:
      return FDatatype::DT_BOOL;
    case ofbs::Type::TInt:
      return FDatatype::DT_INT;
    case ofbs::Type::TFloat:
      return FDatatype::DT_FLOAT;
    case ofbs::Type::TDouble:
      return FDatatype::DT_DOUBLE;
    case ofbs::Type::TString:
      return FDatatype::DT_STRING;
    case ofbs::Type::TClass:
      return FDatatype::DT_CLASS;
    case ofbs::Type::TRefrence:
      return FDatatype::DT_REFERENCE;
    default:
      return std::nullopt;
  }
}

inline std::optional<std::string_view> AsString(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TString>(buffer, m, ofbs::Type::TString);
  return t ? TextOf(t->value()) : std::nullopt;
}

inline const ofbs::TClass* AsClass(const std::string& buffer, const ofbs::Member* m) {
  return ValueAs<ofbs::TClass>(buffer, m, ofbs::Type::TClass);
}

}  // namespace glimmora::core::bundle::member
