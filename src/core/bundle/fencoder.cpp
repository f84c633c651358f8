/*
 * Writes fields as member tables into a builder and collects their offsets in members_. A nested
 * object is filled through a child encoder, whose collected offsets SetFieldClass then wraps into
 * one member of the parent. Parent and child must therefore share one builder.
 */
#include "core/bundle/fencoder.h"

#include "core/bundle/buffer_members.h"
#include "core/bundle/fserializer.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {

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
  // The encoder does not keep its serializer alive; the lock holds it only for the duration of
  // this call.
  auto serializer = serializer_.lock();
  if (!serializer) {
    ERROR("FEncoder: the serializer of this encoder is gone");
    return nullptr;
  }
  return serializer->GetEncoder();
}

void FEncoder::Add(std::optional<std::uint32_t> member) {
  // No offset means that there is nothing to store, so the field leaves no gap in the list.
  if (member) members_.push_back(*member);
}

void FEncoder::SetFieldString(const Value& name, std::string_view value) {
  Add(StringMember(*builder_, name, value));
}

void FEncoder::SetFieldReference(const Value& name, std::string_view staticId) {
  Add(ReferenceMember(*builder_, name, staticId));
}

void FEncoder::SetFieldInt(const Value& name, std::int64_t value) {
  Add(IntMember(*builder_, name, value));
}

void FEncoder::SetFieldFloat(const Value& name, double value) {
  Add(FloatMember(*builder_, name, value));
}

void FEncoder::SetFieldDouble(const Value& name, double value) {
  Add(DoubleMember(*builder_, name, value));
}

void FEncoder::SetFieldBool(const Value& name, bool value) {
  Add(BoolMember(*builder_, name, value));
}

void FEncoder::SetFieldClass(const Value& name, Encoder& child) {
  auto* encoder = dynamic_cast<FEncoder*>(&child);
  // Offsets have a meaning only within the builder that produced them, so a child of another
  // builder is refused and the field is left out.
  if (encoder == nullptr || encoder->builder_ != builder_) {
    ERROR("FEncoder: SetFieldClass needs a child encoder of the same serializer");
    return;
  }
  const auto& list = encoder->GetMemberList();
  Add(ClassMember(*builder_, name, list.data(), list.size()));
}

}  // namespace glimmora::core::bundle
