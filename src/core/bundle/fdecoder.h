#pragma once
// FDecoder: reads the members of one class entry of a verified binary bundle, indexed from 1.
// A decoder is a view: it keeps the bytes alive and holds pointers to the entry's Member tables.
// Reading a value through a table of another kind than its tag checks that table against the
// buffer first, so no read runs past the end of the bytes; indices outside 1..GetLength() answer
// none or the default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bundle/datatype.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/ofbs_fwd.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::bundle {

class FDecoder : public Object {
 public:
  static const ClassPtr& Class(const value::ClassTable& classes);

  // Appends every member of the class entry, in order.
  void Initialize(const ofbs::TClass* cls);
  std::int64_t GetLength() const { return static_cast<std::int64_t>(members_.size()); }
  // A whole number for a TInt key, else the key read as a TString (absent when it holds none).
  Value GetFieldName(std::int64_t i) const;
  // The field kind of member i's value; tags without a kind log "Unknow type" and give none.
  std::optional<FDatatype> GetFieldType(std::int64_t i) const;
  // The stored tag of member i's value (0 outside the range).
  std::uint8_t GetValueTag(std::int64_t i) const;

  // Member i's value read through the table of that kind, whatever its tag: an absent scalar gives
  // its default, an absent text none.
  bool AsBool(std::int64_t i) const;
  std::int32_t AsInt(std::int64_t i) const;
  float AsFloat(std::int64_t i) const;
  double AsDouble(std::int64_t i) const;
  std::optional<std::string> AsString(std::int64_t i) const;
  std::optional<std::string> AsReference(std::int64_t i) const;
  // The same texts as views into the buffer, which this decoder keeps alive.
  std::optional<std::string_view> AsStringView(std::int64_t i) const;
  std::optional<std::string_view> AsReferenceView(std::int64_t i) const;
  // A new decoder, from the same serializer, of the class entry in member i (none when absent).
  FDecoderPtr AsClass(std::int64_t i) const;

  Value GetVersion() const;
  // The size of the whole buffer that this entry lies in.
  std::size_t BufferSize() const;
  // A light view of the entry that Initialize was first given (valid while this decoder lives).
  EntryView View() const;

 private:
  friend class FSerializer;
  const ofbs::Member* At(std::int64_t i) const;

  std::shared_ptr<FSerializer> serializer_;
  BufferPtr buffer_;
  std::vector<const ofbs::Member*> members_;
  const ofbs::TClass* entry_ = nullptr;
};

// Describes the script class of FDecoder in the runtime's class table (when its library installs).
void DescribeFDecoderClass(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
