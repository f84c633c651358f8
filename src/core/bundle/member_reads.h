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

namespace ofbs {
struct Member;
struct TClass;
}  // namespace ofbs

namespace glimmora::core::bundle::member {

// A whole number for a TInt key, else the key read as a TString (absent when it holds none).
Value Key(const std::string& buffer, const ofbs::Member* m);
// The text of a key that is not a TInt key (none for number keys and absent texts).
std::optional<std::string_view> KeyText(const std::string& buffer, const ofbs::Member* m);
bool HasNumberKey(const ofbs::Member* m);
std::uint8_t ValueTag(const ofbs::Member* m);
// The field kind of the value; tags without a kind log "Unknow type" and give none.
std::optional<FDatatype> Kind(const ofbs::Member* m);
// The field kind of a value tag, none (without a log) for tags without one.
std::optional<FDatatype> KindOfTag(std::uint8_t tag);

// Member m as EntryView::ShapeOf answers it (entry_view.h), read in one pass over the member.
MemberShape ShapeOf(const std::string& buffer, const ofbs::Member* m, bool logUnknownKind);

bool AsBool(const std::string& buffer, const ofbs::Member* m);
std::int32_t AsInt(const std::string& buffer, const ofbs::Member* m);
float AsFloat(const std::string& buffer, const ofbs::Member* m);
double AsDouble(const std::string& buffer, const ofbs::Member* m);
std::optional<std::string_view> AsString(const std::string& buffer, const ofbs::Member* m);
std::optional<std::string_view> AsReference(const std::string& buffer, const ofbs::Member* m);
const ofbs::TClass* AsClass(const std::string& buffer, const ofbs::Member* m);

}  // namespace glimmora::core::bundle::member
