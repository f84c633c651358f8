#pragma once
// EntryView: a light view of one class entry of a verified bundle buffer. It holds two pointers
// and builds nothing: names and texts are views into the buffer, members are found by position
// (1..size()) or by key, and a nested entry is another view. The caller keeps the buffer alive and
// has passed it through the verifier (FSerializer::GetDecoderFromBuffer, or VerifyBundle).
// Reads are the decoder's (member_reads.h): checked against the buffer, defaults when absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bundle/datatype.h"
#include "core/value_names.h"
#include "value/value.h"

namespace ofbs {
struct Member;
struct TClass;
}  // namespace ofbs

namespace glimmora::core::bundle {

struct MemberShape;

class EntryView {
 public:
  EntryView() = default;  // an entry of no members
  EntryView(const std::string& buffer, const ofbs::TClass* cls);

  std::int64_t size() const { return size_; }
  // Member 1 read as a text, whatever its key: the entry's type name.
  std::optional<std::string_view> TypeName() const { return String(1); }
  // The position of the first member whose text key is `key`, or 0.
  std::int64_t Find(std::string_view key) const;

  Value Key(std::int64_t i) const;
  std::optional<std::string_view> KeyText(std::int64_t i) const;
  // Whether member i is stored under a whole-number key.
  bool HasNumberKey(std::int64_t i) const;
  std::optional<FDatatype> Kind(std::int64_t i) const;
  // The same without the log of a value that has no kind (for reads repeated after a decode).
  std::optional<FDatatype> StoredKind(std::int64_t i) const;
  bool Bool(std::int64_t i) const;
  std::int32_t Int(std::int64_t i) const;
  float Float(std::int64_t i) const;
  double Double(std::int64_t i) const;
  std::optional<std::string_view> String(std::int64_t i) const;
  std::optional<std::string_view> Reference(std::int64_t i) const;
  std::optional<EntryView> Class(std::int64_t i) const;
  // Member i as a measure of its decode reads it, in one pass over the member: the kind of its
  // value (none, logged "Unknow type" when `logUnknownKind`, for a value without one; nothing else is
  // read then), whether its key is a number, the key's text otherwise (nothing further is read when
  // it has none), and the value's text or nested entry.
  MemberShape ShapeOf(std::int64_t i, bool logUnknownKind) const;
  // The size of the whole buffer the entry lies in.
  std::size_t BufferSize() const { return buffer_ ? buffer_->size() : 0; }

 private:
  const ofbs::Member* At(std::int64_t i) const;

  const std::string* buffer_ = nullptr;
  const ofbs::TClass* cls_ = nullptr;
  const void* members_ = nullptr;  // the entry's vector of members, read once
  std::int64_t size_ = 0;
};

// One member as EntryView::ShapeOf reads it.
struct MemberShape {
  std::optional<FDatatype> kind;
  bool numberKey = false;
  std::optional<std::string_view> keyText;
  std::optional<std::string_view> text;  // a text or reference value
  std::optional<EntryView> child;        // a class value
};

}  // namespace glimmora::core::bundle
