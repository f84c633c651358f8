#pragma once
// FSerializer (registered as "Serializer"): writes and reads binary scene bundles.
//
// One FlatBuffers builder, shared by every encoder that this serializer hands out, builds one
// buffer; GetBuffer finishes it once. Decoders read buffers that GetDecoderFromBuffer has checked
// with the FlatBuffers verifier: a buffer that fails the check, or whose root does not hold exactly
// two members, logs "Flatbuffer deserializer: Invalid buffer" and nothing of it is read.
//
// Lifetimes: the serializer owns its encoders (the root's member list is read when the buffer is
// finished) and an encoder refers back to it weakly. A decoder, which callers keep after the
// reader that made it is gone, holds its serializer and the bytes it reads; the serializer only
// counts its decoders. So nothing dangles and no cycle is formed, whichever is dropped first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle/encoder.h"
#include "core/bundle/ofbs_fwd.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace flatbuffers {
class FlatBufferBuilder;
}
namespace glimmora::core::bundle {

class FEncoder;
class FDecoder;
class VerifiedTreeVisitor;
using FEncoderPtr = std::shared_ptr<FEncoder>;
using FDecoderPtr = std::shared_ptr<FDecoder>;
using BufferPtr = std::shared_ptr<const std::string>;

class FSerializer : public Object, public Serializer {
 public:
  static constexpr std::size_t kInitialCapacity = 10000;

  FSerializer();
  ~FSerializer() override;

  static const ClassPtr& Class(const value::ClassTable& classes);
  // A new serializer through its class record (with a static id, as Object's initialiser gives).
  static std::shared_ptr<FSerializer> Make();

  EncoderPtr GetEncoder() override;
  FEncoderPtr NewEncoder();
  // A decoder over one class entry of `buffer` (which holds it and must have passed the verifier).
  FDecoderPtr GetDecoder(const ofbs::TClass* cls, BufferPtr buffer);
  // Checks and reads a whole buffer; the decoder of its "Data" entry, or none.
  FDecoderPtr GetDecoderFromBuffer(BufferPtr buffer);
  // The same, the verifier's walk handing the Data entry's tree to `visitor` (buffer_check.h).
  FDecoderPtr GetDecoderFromBuffer(BufferPtr buffer, VerifiedTreeVisitor& visitor);
  FDecoderPtr GetDecoderFromBuffer(std::string bytes);
  Value GetVersion() const override { return version_; }
  // The finished buffer as a byte string on the first call; absent afterwards, and absent when no
  // encoder was handed out.
  Value GetBuffer() override;

  std::size_t EncoderCount() const { return encoders_.size(); }
  std::size_t DecoderCount() const { return decoders_.size(); }
  bool Produced() const { return produced_; }

 private:
  // The decoder of the Data entry of a buffer the verifier has passed (none, logged, for another shape).
  FDecoderPtr FromVerified(BufferPtr buffer);

  std::shared_ptr<flatbuffers::FlatBufferBuilder> builder_;
  std::vector<FEncoderPtr> encoders_;
  std::vector<std::weak_ptr<FDecoder>> decoders_;
  bool produced_ = false;
  Value version_;
};

// Describes the script class of FSerializer in the runtime's class table (when its library installs).
void DescribeFSerializerClass(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
