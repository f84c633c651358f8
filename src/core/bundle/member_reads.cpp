#include "core/bundle/member_reads.h"

#include "core/bundle/buffer_check.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"

namespace glimmora::core::bundle::member {

// A table read through another tag than its own: checked against the buffer now.
const void* CheckedAgainstBuffer(const std::string& buffer, const void* table, std::uint8_t actualTag,
                                 std::uint8_t wantedTag) {
  if (VerifyTableAs(buffer, table, wantedTag)) return table;
  ERROR("FDecoder: a field of tag " + std::to_string(actualTag) + " cannot be read as " +
        ofbs::EnumNameType(static_cast<ofbs::Type>(wantedTag)));
  return nullptr;
}

Value Key(const std::string& buffer, const ofbs::Member* m) {
  if (m == nullptr) return {};
  const std::uint8_t tag = Tag(m->key_type());
  if (tag == Tag(ofbs::Type::TInt)) {
    const auto* key = static_cast<const ofbs::TInt*>(Checked(buffer, m->key(), tag, tag));
    return Int(key ? key->value() : 0);
  }
  auto text = KeyText(buffer, m);
  return text ? Value(*text) : Value();
}

std::optional<FDatatype> Kind(const ofbs::Member* m) {
  auto kind = KindOfTag(ValueTag(m));
  if (!kind) ERROR("Unknow type");
  return kind;
}

MemberShape ShapeOf(const std::string& buffer, const ofbs::Member* m, bool logUnknownKind) {
  MemberShape shape;
  const std::uint8_t valueTag = ValueTag(m);
  shape.kind = KindOfTag(valueTag);
  if (!shape.kind) {
    if (logUnknownKind) ERROR("Unknow type");
    return shape;
  }
  // A value whose tag has a kind is one of the verified tables; its key is read as KeyText does.
  const ofbs::Type keyType = m->key_type();
  shape.numberKey = keyType == ofbs::Type::TInt;
  if (keyType == ofbs::Type::TString) {
    const auto* key = static_cast<const ofbs::TString*>(m->key());
    shape.keyText = key ? TextOf(key->value()) : std::nullopt;
  } else if (!shape.numberKey) {
    shape.keyText = KeyText(buffer, m);
  }
  if (!shape.numberKey && !shape.keyText) return shape;
  switch (static_cast<ofbs::Type>(valueTag)) {
    case ofbs::Type::TString:
      if (const auto* t = static_cast<const ofbs::TString*>(m->value())) shape.text = TextOf(t->value());
      break;
    case ofbs::Type::TRefrence:
      if (const auto* t = static_cast<const ofbs::TRefrence*>(m->value())) shape.text = TextOf(t->value());
      break;
    case ofbs::Type::TClass:
      if (const auto* cls = static_cast<const ofbs::TClass*>(m->value()))
        shape.child = EntryView(buffer, cls);
      break;
    default:
      break;
  }
  return shape;
}

bool AsBool(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TBool>(buffer, m, ofbs::Type::TBool);
  return t ? t->value() : false;
}

std::int32_t AsInt(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TInt>(buffer, m, ofbs::Type::TInt);
  return t ? t->value() : 0;
}

float AsFloat(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TFloat>(buffer, m, ofbs::Type::TFloat);
  return t ? t->value() : 0.0f;
}

double AsDouble(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TDouble>(buffer, m, ofbs::Type::TDouble);
  return t ? t->value() : 0.0;
}

std::optional<std::string_view> AsReference(const std::string& buffer, const ofbs::Member* m) {
  const auto* t = ValueAs<ofbs::TRefrence>(buffer, m, ofbs::Type::TRefrence);
  return t ? TextOf(t->value()) : std::nullopt;
}

}  // namespace glimmora::core::bundle::member
