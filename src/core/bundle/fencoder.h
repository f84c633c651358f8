#pragma once
// FEncoder: writes the members of one class entry of a binary bundle into its serializer's builder.
// Every setter builds complete tables (key, value, Member) and remembers the Member's offset; the
// entry itself is built when a parent's SetFieldClass (or the serializer's GetBuffer) takes the list.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/bundle/encoder.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace flatbuffers {
class FlatBufferBuilder;
}

namespace glimmora::core::bundle {

class FSerializer;

class FEncoder : public Object, public Encoder {
 public:
  static const ClassPtr& Class(const value::ClassTable& classes);

  EncoderPtr GetChild() override;
  // Offsets of the finished Member tables, in the order of the setter calls.
  const std::vector<std::uint32_t>& GetMemberList() const { return members_; }

  void SetTypename(std::string_view typeName) override { SetFieldString(Value("typename"), typeName); }
  void SetFieldString(const Value& name, std::string_view value) override;
  void SetFieldReference(const Value& name, std::string_view staticId) override;
  using Encoder::SetFieldReference;
  void SetFieldInt(const Value& name, std::int64_t value) override;
  void SetFieldFloat(const Value& name, double value) override;
  void SetFieldDouble(const Value& name, double value) override;
  void SetFieldBool(const Value& name, bool value) override;
  // `child` must be an FEncoder of the same serializer.
  void SetFieldClass(const Value& name, Encoder& child) override;

 private:
  friend class FSerializer;
  void Add(std::optional<std::uint32_t> member);

  std::weak_ptr<FSerializer> serializer_;
  std::shared_ptr<flatbuffers::FlatBufferBuilder> builder_;
  std::vector<std::uint32_t> members_;
};

// Describes the script class of FEncoder in the runtime's class table (when its library installs).
void DescribeFEncoderClass(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
