#include "core/bundle/fdecoder.h"

#include "core/bundle/buffer_check.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::core::bundle {
namespace {

constexpr auto Tag(ofbs::Type t) {
  return static_cast<std::uint8_t>(t);
}

}  // namespace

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
  return "";
}

const ClassPtr& FDecoder::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key,
                                            [] { return DefineClass<FDecoder>(ObjectClass(), "FDecoder"); });
}

void FDecoder::Initialize(const ofbs::TClass* cls) {
  if (cls == nullptr || cls->members() == nullptr) return;
  for (const ofbs::Member* member : *cls->members()) members_.push_back(member);
}

const ofbs::Member* FDecoder::At(std::int64_t i) const {
  if (i < 1 || i > GetLength()) return nullptr;
  return members_[static_cast<std::size_t>(i - 1)];
}

const void* FDecoder::Checked(const void* table, std::uint8_t actualTag, std::uint8_t wantedTag) const {
  if (table == nullptr) return nullptr;
  // A tag the verifier knows was checked with the whole buffer; any other view is checked now.
  const bool verified = actualTag == wantedTag && actualTag <= Tag(ofbs::Type::MAX);
  if (verified || VerifyTableAs(*buffer_, table, wantedTag)) return table;
  ERROR("FDecoder: a field of tag " + std::to_string(actualTag) + " cannot be read as " +
        ofbs::EnumNameType(static_cast<ofbs::Type>(wantedTag)));
  return nullptr;
}

const void* FDecoder::ValueAs(std::int64_t i, std::uint8_t tag) const {
  const ofbs::Member* member = At(i);
  if (member == nullptr) return nullptr;
  return Checked(member->value(), Tag(member->value_type()), tag);
}

std::uint8_t FDecoder::GetValueTag(std::int64_t i) const {
  const ofbs::Member* member = At(i);
  return member ? Tag(member->value_type()) : 0;
}

Value FDecoder::GetFieldName(std::int64_t i) const {
  const ofbs::Member* member = At(i);
  if (member == nullptr) return {};
  const std::uint8_t tag = Tag(member->key_type());
  if (tag == Tag(ofbs::Type::TInt)) {
    const auto* key = static_cast<const ofbs::TInt*>(Checked(member->key(), tag, tag));
    return Int(key ? key->value() : 0);
  }
  const auto* key = static_cast<const ofbs::TString*>(Checked(member->key(), tag, Tag(ofbs::Type::TString)));
  if (key == nullptr || key->value() == nullptr) return {};
  return Value(key->value()->string_view());
}

std::optional<FDatatype> FDecoder::GetFieldType(std::int64_t i) const {
  switch (static_cast<ofbs::Type>(GetValueTag(i))) {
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
      ERROR("Unknow type");
      return std::nullopt;
  }
}

bool FDecoder::AsBool(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TBool*>(ValueAs(i, Tag(ofbs::Type::TBool)));
  return t ? t->value() : false;
}

std::int32_t FDecoder::AsInt(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TInt*>(ValueAs(i, Tag(ofbs::Type::TInt)));
  return t ? t->value() : 0;
}

float FDecoder::AsFloat(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TFloat*>(ValueAs(i, Tag(ofbs::Type::TFloat)));
  return t ? t->value() : 0.0f;
}

double FDecoder::AsDouble(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TDouble*>(ValueAs(i, Tag(ofbs::Type::TDouble)));
  return t ? t->value() : 0.0;
}

std::optional<std::string_view> FDecoder::AsStringView(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TString*>(ValueAs(i, Tag(ofbs::Type::TString)));
  if (t == nullptr || t->value() == nullptr) return std::nullopt;
  return t->value()->string_view();
}

std::optional<std::string_view> FDecoder::AsReferenceView(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TRefrence*>(ValueAs(i, Tag(ofbs::Type::TRefrence)));
  if (t == nullptr || t->value() == nullptr) return std::nullopt;
  return t->value()->string_view();
}

std::optional<std::string> FDecoder::AsString(std::int64_t i) const {
  auto text = AsStringView(i);
  return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

std::optional<std::string> FDecoder::AsReference(std::int64_t i) const {
  auto text = AsReferenceView(i);
  return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

FDecoderPtr FDecoder::AsClass(std::int64_t i) const {
  const auto* t = static_cast<const ofbs::TClass*>(ValueAs(i, Tag(ofbs::Type::TClass)));
  if (t == nullptr || !serializer_) return nullptr;
  return serializer_->GetDecoder(t, buffer_);
}

Value FDecoder::GetVersion() const {
  return serializer_ ? serializer_->GetVersion() : Value();
}

std::size_t FDecoder::BufferSize() const {
  return buffer_ ? buffer_->size() : 0;
}

}  // namespace glimmora::core::bundle
