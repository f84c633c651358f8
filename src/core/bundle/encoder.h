#pragma once
// The encoder interface shared by the binary (FSerializer) and the memory (MSerializer) forms.
//
// A writer takes the root encoder first (GetEncoder), sets "version" on it, fills one child
// completely (type name, then "__reference_uuid", then the fields; nested objects through their own
// children, each complete before SetFieldClass takes it), hands that child to the root under "Data"
// (the memory form: "attributes") and finally asks for the buffer once.
//
// A field name is a text or a whole number within the signed 32-bit range; whole-number names are
// stored as number keys, every other name as text.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

class Encoder {
 public:
  virtual ~Encoder() = default;

  // A new encoder of the same serializer, or none once the serializer is gone.
  virtual std::shared_ptr<Encoder> GetChild() = 0;
  virtual void SetTypename(std::string_view typeName) = 0;
  // The empty text writes nothing.
  virtual void SetFieldString(const Value& name, std::string_view value) = 0;
  // The static id of the referenced object; the empty id writes nothing.
  virtual void SetFieldReference(const Value& name, std::string_view staticId) = 0;
  // The same with the reference's place in its entry: the number of members after the type name,
  // its position among them (from 1) and the key of the entry in its parent. The binary form
  // derives these when it is read and ignores them here; the memory form stores them.
  virtual void SetFieldReference(const Value& name, std::string_view staticId, const Value& /*count*/,
                                 const Value& /*index*/, const Value& /*parentName*/) {
    SetFieldReference(name, staticId);
  }
  virtual void SetFieldInt(const Value& name, std::int64_t value) = 0;
  virtual void SetFieldFloat(const Value& name, double value) = 0;
  virtual void SetFieldDouble(const Value& name, double value) = 0;
  virtual void SetFieldBool(const Value& name, bool value) = 0;
  // Stores the child's members as they stand now; the child must be of the same form.
  virtual void SetFieldClass(const Value& name, Encoder& child) = 0;
};

using EncoderPtr = std::shared_ptr<Encoder>;

class Serializer {
 public:
  virtual ~Serializer() = default;
  // A new encoder; the first one handed out is the root.
  virtual EncoderPtr GetEncoder() = 0;
  // The version of the last buffer read, or absent.
  virtual Value GetVersion() const = 0;
  // The finished form on the first call: a byte string (binary) or a list (memory).
  virtual Value GetBuffer() = 0;
};

}  // namespace glimmora::core::bundle
