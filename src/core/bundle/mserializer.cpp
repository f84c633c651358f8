#include "core/bundle/mserializer.h"

#include "core/bundle/mencoder.h"
#include "core/logging.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {

namespace {

ClassPtr MakeMSerializerRecord() {
  return DefineClass<MSerializer>(ObjectClass(), "MSerializer", [](MSerializer& self, const Values&) {
    Call(ObjectClass()->rawget("new"), {Value(self.shared_from_this())});
  });
}

}  // namespace

void DescribeMSerializerClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MSerializer>(&MakeMSerializerRecord);
}

const ClassPtr& MSerializer::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<MSerializer>();
}

std::shared_ptr<MSerializer> MSerializer::Make(const value::ClassTable& classes) {
  return ConstructAs<MSerializer>(Class(classes));
}

EncoderPtr MSerializer::GetEncoder() {
  return NewEncoder();
}

MEncoderPtr MSerializer::NewEncoder() {
  auto encoder = ConstructAs<MEncoder>(MEncoder::Class(value::ClassTableOf(*this)));
  encoder->serializer_ = std::static_pointer_cast<MSerializer>(shared_from_this());
  encoders_.push_back(encoder);
  return encoder;
}

Value MSerializer::GetBuffer() {
  TablePtr list = Table::Make();
  if (produced_) return Value(list);
  produced_ = true;
  if (!encoders_.empty()) list->push(Value(encoders_.front()->GetMemberList()));
  return Value(list);
}

namespace {

ClassPtr MakeMEncoderRecord() {
  return DefineClass<MEncoder>(ObjectClass(), "MEncoder");
}

}  // namespace

void DescribeMEncoderClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MEncoder>(&MakeMEncoderRecord);
}

const ClassPtr& MEncoder::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<MEncoder>();
}

EncoderPtr MEncoder::GetChild() {
  auto serializer = serializer_.lock();
  if (!serializer) {
    ERROR("MEncoder: the serializer of this encoder is gone");
    return nullptr;
  }
  return serializer->GetEncoder();
}

void MEncoder::Store(const Value& name, Value value) {
  if (name.isAbsent()) {
    ERROR("MEncoder: a member needs a key");
    return;
  }
  table_->rawset(name, std::move(value));
}

void MEncoder::SetTypename(std::string_view typeName) {
  if (!typeName.empty()) table_->rawset("__typename", Value(typeName));
}

void MEncoder::SetFieldString(const Value& name, std::string_view value) {
  if (!value.empty()) Store(name, Value(value));
}

void MEncoder::SetFieldReference(const Value& name, std::string_view staticId, const Value& count,
                                 const Value& index, const Value& parentName) {
  if (staticId.empty()) return;
  TablePtr record = Table::Make();
  record->rawset("__typename", Value("reference"));
  record->rawset("refid", Value(staticId));
  record->rawset("fieldName", name);
  record->rawset("fieldCount", count);
  record->rawset("parentName", parentName);
  record->rawset("number", index);
  Store(name, Value(record));
}

void MEncoder::SetFieldClass(const Value& name, Encoder& child) {
  auto* encoder = dynamic_cast<MEncoder*>(&child);
  if (encoder == nullptr) {
    ERROR("MEncoder: SetFieldClass needs a memory encoder as its child");
    return;
  }
  Store(name, Value(encoder->table_));
}

}  // namespace glimmora::core::bundle
