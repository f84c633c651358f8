/*
 * Gives access by position to the members of one class entry, whose table pointers Initialize
 * collects into a vector. Each read looks up the pointer and passes it with the shared buffer to
 * the same member reads that EntryView uses. Nested entries are obtained through the serializer,
 * which receives the same buffer. The value reads dereference buffer_, so it must be set before
 * they are called.
 */
#include "core/bundle/fdecoder.h"

#include "core/bundle/member_reads.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {
std::string_view FDatatypeName(FDatatype kind) {
  switch (kind) {
    case FDatatype::DT_BOOL:
      return "DT_BOOL";
    case FDatatype::DT_INT:
      return "DT_INT";
    case FDatatype::DT_FLOAT:
      return "DT_FLOAT";
    case FDatatype::DT_DOUBLE:
      return "DT_DOUBLE";
    case FDatatype::DT_STRING:
      return "DT_STRING";
    case FDatatype::DT_CLASS:
      return "DT_CLASS";
    case FDatatype::DT_REFERENCE:
      return "DT_REFERENCE";
  }
  // Reached only by a number outside the listed kinds.
  return "";
}

namespace {

ClassPtr MakeFDecoderRecord() {
  return DefineClass<FDecoder>(ObjectClass(), "FDecoder");
}

}  // namespace

void DescribeFDecoderClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FDecoder>(&MakeFDecoderRecord);
}

const ClassPtr& FDecoder::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FDecoder>();
}

void FDecoder::Initialize(const ofbs::TClass* cls) {
  if (cls == nullptr || cls->members() == nullptr) return;
  // Only the first entry is remembered, while members of later calls are appended. After entries
  // of 3 and 2 members GetLength gives 5, but View still shows the first 3.
  if (entry_ == nullptr) entry_ = cls;
  for (const ofbs::Member* member : *cls->members()) members_.push_back(member);
}

const ofbs::Member* FDecoder::At(std::int64_t i) const {
  if (i < 1 || i > GetLength()) return nullptr;
  return members_[static_cast<std::size_t>(i - 1)];
}

std::uint8_t FDecoder::GetValueTag(std::int64_t i) const {
  return member::ValueTag(At(i));
}

Value FDecoder::GetFieldName(std::int64_t i) const {
  return member::Key(*buffer_, At(i));
}

std::optional<FDatatype> FDecoder::GetFieldType(std::int64_t i) const {
  return member::Kind(At(i));
}

bool FDecoder::AsBool(std::int64_t i) const {
  return member::AsBool(*buffer_, At(i));
}

std::int32_t FDecoder::AsInt(std::int64_t i) const {
  return member::AsInt(*buffer_, At(i));
}

float FDecoder::AsFloat(std::int64_t i) const {
  return member::AsFloat(*buffer_, At(i));
}

double FDecoder::AsDouble(std::int64_t i) const {
  return member::AsDouble(*buffer_, At(i));
}

std::optional<std::string_view> FDecoder::AsStringView(std::int64_t i) const {
  return member::AsString(*buffer_, At(i));
}

std::optional<std::string_view> FDecoder::AsReferenceView(std::int64_t i) const {
  return member::AsReference(*buffer_, At(i));
}

std::optional<std::string> FDecoder::AsString(std::int64_t i) const {
  auto text = AsStringView(i);
  // The copy lets the text outlive this decoder and its buffer, unlike the view it is made from.
  return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

std::optional<std::string> FDecoder::AsReference(std::int64_t i) const {
  auto text = AsReferenceView(i);
  return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

FDecoderPtr FDecoder::AsClass(std::int64_t i) const {
  const ofbs::TClass* t = member::AsClass(*buffer_, At(i));
  // A null answer can mean either that the member yields no entry or that this decoder has no
  // serializer.
  if (t == nullptr || !serializer_) return nullptr;
  return serializer_->GetDecoder(t, buffer_);
}

Value FDecoder::GetVersion() const {
  return serializer_ ? serializer_->GetVersion() : Value();
}

std::size_t FDecoder::BufferSize() const {
  return buffer_ ? buffer_->size() : 0;
}

EntryView FDecoder::View() const {
  static const std::string empty;
  return EntryView(buffer_ ? *buffer_ : empty, entry_);
}

}  // namespace glimmora::core::bundle
