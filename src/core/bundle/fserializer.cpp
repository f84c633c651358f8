/*
 * Writes one bundle buffer through the encoders handed out here and opens received bytes as
 * decoders. For writing, NewEncoder gives each encoder the shared builder, and GetBuffer closes
 * the buffer around the first encoder's members, so the root encoder has to be asked for first.
 * For reading, the GetDecoderFromBuffer overloads verify the bytes and pass them to FromVerified,
 * which takes the version from member 1 and returns the decoder of member 2.
 */
#include "core/bundle/fserializer.h"

#include "core/bundle/buffer_check.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::core::bundle {
namespace {

constexpr const char* kInvalidBuffer = "Flatbuffer deserializer: Invalid buffer";

}  // namespace

FSerializer::FSerializer() : builder_(std::make_shared<flatbuffers::FlatBufferBuilder>(kInitialCapacity)) {}
FSerializer::~FSerializer() = default;

namespace {

ClassPtr MakeFSerializerRecord() {
  return DefineClass<FSerializer>(ObjectClass(), "Serializer", [](FSerializer& self, const Values&) {
    // The serializers run Object's initialiser, which gives them a static id.
    Call(ObjectClass()->rawget("new"), {Value(self.shared_from_this())});
  });
}

}  // namespace

void DescribeFSerializerClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FSerializer>(&MakeFSerializerRecord);
}

const ClassPtr& FSerializer::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FSerializer>();
}

// The bundle readers and writers are made where no class table is at hand (free functions over bytes).
std::shared_ptr<FSerializer> FSerializer::Make() {
  return ConstructAs<FSerializer>(Class(runtime::Current().Get<value::ClassTable>()));
}

EncoderPtr FSerializer::GetEncoder() {
  return NewEncoder();
}

FEncoderPtr FSerializer::NewEncoder() {
  auto encoder = ConstructAs<FEncoder>(FEncoder::Class(value::ClassTableOf(*this)));
  encoder->serializer_ = std::static_pointer_cast<FSerializer>(shared_from_this());
  encoder->builder_ = builder_;
  // The strong reference keeps the encoder's member list for GetBuffer even when the caller drops
  // the encoder.
  encoders_.push_back(encoder);
  return encoder;
}

FDecoderPtr FSerializer::GetDecoder(const ofbs::TClass* cls, BufferPtr buffer) {
  auto decoder = ConstructAs<FDecoder>(FDecoder::Class(value::ClassTableOf(*this)));
  decoder->serializer_ = std::static_pointer_cast<FSerializer>(shared_from_this());
  decoder->buffer_ = std::move(buffer);
  // cls points into the bytes of the buffer; moving the shared pointer above leaves those bytes
  // where they are.
  decoder->Initialize(cls);
  decoders_.push_back(decoder);
  return decoder;
}

FDecoderPtr FSerializer::GetDecoderFromBuffer(std::string bytes) {
  return GetDecoderFromBuffer(std::make_shared<const std::string>(std::move(bytes)));
}

FDecoderPtr FSerializer::GetDecoderFromBuffer(BufferPtr buffer) {
  if (!buffer || !VerifyBundle(*buffer)) {
    ERROR(kInvalidBuffer);
    return nullptr;
  }
  return FromVerified(std::move(buffer));
}

FDecoderPtr FSerializer::GetDecoderFromBuffer(BufferPtr buffer, VerifiedTreeVisitor& visitor) {
  if (!buffer || !VerifyBundle(*buffer, visitor)) {
    ERROR(kInvalidBuffer);
    return nullptr;
  }
  return FromVerified(std::move(buffer));
}

FDecoderPtr FSerializer::FromVerified(BufferPtr buffer) {
  const ofbs::TClass* root = ofbs::GetTClass(buffer->data());
  const auto* members = root->members();
  if (members == nullptr || members->size() != 2) {
    ERROR(kInvalidBuffer);
    return nullptr;
  }
  // Both members are taken by position; their keys are not compared.
  auto top = GetDecoder(root, buffer);
  const std::int32_t version = top->AsInt(1);
  auto data = top->AsClass(2);
  if (!data) {
    ERROR(kInvalidBuffer);
    return nullptr;
  }
  // Set last, so a buffer refused above leaves the version of an earlier read in place.
  version_ = Int(version);
  return data;
}

Value FSerializer::GetBuffer() {
  // A FlatBufferBuilder can be finished once, so the flag goes up before anything else. A call
  // made before any encoder exists spends it too, and later calls stay absent.
  if (produced_) return {};
  produced_ = true;
  if (encoders_.empty()) return {};
  // The members of the other encoders reach the buffer through SetFieldClass; a child that was not
  // passed to it is not part of the root's tree.
  const auto& list = encoders_.front()->GetMemberList();
  std::vector<flatbuffers::Offset<ofbs::Member>> offsets(list.begin(), list.end());
  auto root = ofbs::CreateTClass(*builder_, builder_->CreateVector(offsets));
  builder_->Finish(root);
  // The size is given explicitly because the binary buffer can contain zero bytes.
  return Value::string(
      std::string(reinterpret_cast<const char*>(builder_->GetBufferPointer()), builder_->GetSize()));
}

}  // namespace glimmora::core::bundle
