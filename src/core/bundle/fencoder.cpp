#include "core/bundle/fencoder.h"

#include <cmath>
#include <limits>

#include "core/bundle/fserializer.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// A whole-number name: integers, and numbers with an integral value.
std::optional<std::int64_t> WholeNumber(const Value& name) {
  if (name.isInteger()) return name.asInteger();
  if (name.isNumber()) {
    const double d = *name.asNumber();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

struct FEncoder::Key {
  ofbs::Type tag = ofbs::Type::NONE;
  flatbuffers::Offset<void> table;
};

namespace {

ClassPtr MakeFEncoderRecord() {
  return DefineClass<FEncoder>(ObjectClass(), "FEncoder");
}

}  // namespace

void DescribeFEncoderClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FEncoder>(&MakeFEncoderRecord);
}

const ClassPtr& FEncoder::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FEncoder>();
}

EncoderPtr FEncoder::GetChild() {
  auto serializer = serializer_.lock();
  if (!serializer) {
    ERROR("FEncoder: the serializer of this encoder is gone");
    return nullptr;
  }
  return serializer->GetEncoder();
}

bool FEncoder::BuildKey(const Value& name, Key& key) {
  if (auto whole = WholeNumber(name)) {
    if (!FitsInt32(*whole)) {
      ERROR("FEncoder: the number key " + ToText(name) +
            " is outside the 32-bit range; the member is not written");
      return false;
    }
    key.tag = ofbs::Type::TInt;
    key.table = ofbs::CreateTInt(*builder_, static_cast<std::int32_t>(*whole)).Union();
    return true;
  }
  if (!name.isString()) {
    ERROR("FEncoder: a member needs a text or whole-number key, not " + ToText(name));
    return false;
  }
  auto str = builder_->CreateString(*name.asString());
  key.tag = ofbs::Type::TString;
  key.table = ofbs::CreateTString(*builder_, str).Union();
  return true;
}

void FEncoder::AddMember(const Key& key, std::uint8_t valueTag, std::uint32_t value) {
  // Fields are added in slot order (key tag, key, value tag, value), as every writer of the format
  // does; the generated CreateMember adds them by size and would lay the table out differently.
  ofbs::MemberBuilder member(*builder_);
  member.add_key_type(key.tag);
  member.add_key(key.table);
  member.add_value_type(static_cast<ofbs::Type>(valueTag));
  member.add_value(flatbuffers::Offset<void>(value));
  members_.push_back(member.Finish().o);
}

void FEncoder::SetFieldString(const Value& name, std::string_view value) {
  if (value.empty()) return;
  Key key;
  if (!BuildKey(name, key)) return;
  auto str = builder_->CreateString(value.data(), value.size());
  auto table = ofbs::CreateTString(*builder_, str);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TString), table.o);
}

void FEncoder::SetFieldReference(const Value& name, std::string_view staticId) {
  if (staticId.empty()) return;
  Key key;
  if (!BuildKey(name, key)) return;
  auto str = builder_->CreateString(staticId.data(), staticId.size());
  auto table = ofbs::CreateTRefrence(*builder_, str);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TRefrence), table.o);
}

void FEncoder::SetFieldInt(const Value& name, std::int64_t value) {
  if (!FitsInt32(value)) {
    ERROR("FEncoder: the integer " + std::to_string(value) + " under " + ToText(name) +
          " is outside the 32-bit range; the member is not written");
    return;
  }
  Key key;
  if (!BuildKey(name, key)) return;
  auto table = ofbs::CreateTInt(*builder_, static_cast<std::int32_t>(value));
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TInt), table.o);
}

void FEncoder::SetFieldFloat(const Value& name, double value) {
  Key key;
  if (!BuildKey(name, key)) return;
  // A zero is left out as the field's default; a negative zero is written, so that it keeps its sign.
  const bool negativeZero = value == 0.0 && std::signbit(value);
  if (negativeZero) builder_->ForceDefaults(true);
  auto table = ofbs::CreateTFloat(*builder_, static_cast<float>(value));
  if (negativeZero) builder_->ForceDefaults(false);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TFloat), table.o);
}

void FEncoder::SetFieldDouble(const Value& name, double value) {
  Key key;
  if (!BuildKey(name, key)) return;
  const bool negativeZero = value == 0.0 && std::signbit(value);
  if (negativeZero) builder_->ForceDefaults(true);
  auto table = ofbs::CreateTDouble(*builder_, value);
  if (negativeZero) builder_->ForceDefaults(false);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TDouble), table.o);
}

void FEncoder::SetFieldBool(const Value& name, bool value) {
  Key key;
  if (!BuildKey(name, key)) return;
  // A boolean is always present: false is the stored byte 0, not an absent field.
  builder_->ForceDefaults(true);
  auto table = ofbs::CreateTBool(*builder_, value);
  builder_->ForceDefaults(false);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TBool), table.o);
}

void FEncoder::SetFieldClass(const Value& name, Encoder& child) {
  auto* encoder = dynamic_cast<FEncoder*>(&child);
  if (encoder == nullptr || encoder->builder_ != builder_) {
    ERROR("FEncoder: SetFieldClass needs a child encoder of the same serializer");
    return;
  }
  const auto& list = encoder->GetMemberList();
  std::vector<flatbuffers::Offset<ofbs::Member>> offsets(list.begin(), list.end());
  auto vector = builder_->CreateVector(offsets);
  Key key;
  if (!BuildKey(name, key)) return;
  auto table = ofbs::CreateTClass(*builder_, vector);
  AddMember(key, static_cast<std::uint8_t>(ofbs::Type::TClass), table.o);
}

}  // namespace glimmora::core::bundle
