#pragma once
// MEncoder: writes one attribute map of the memory form: "__typename", then every field under its
// key; a nested object is the child's own table (shared, not copied), a reference a reference record.
#include <cstdint>
#include <memory>

#include "core/bundle/encoder.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::bundle {

class MSerializer;

class MEncoder : public Object, public Encoder {
 public:
  static const ClassPtr& Class(const value::ClassTable& classes);

  EncoderPtr GetChild() override;
  // The attribute map itself.
  const TablePtr& GetMemberList() const { return table_; }

  void SetTypename(std::string_view typeName) override;
  void SetFieldString(const Value& name, std::string_view value) override;
  void SetFieldReference(const Value& name, std::string_view staticId) override {
    SetFieldReference(name, staticId, {}, {}, {});
  }
  // The reference record with the decoded form's extra fields, each left out when absent.
  void SetFieldReference(const Value& name, std::string_view staticId, const Value& count, const Value& index,
                         const Value& parentName) override;
  void SetFieldInt(const Value& name, std::int64_t value) override { Store(name, Int(value)); }
  void SetFieldFloat(const Value& name, double value) override { Store(name, Num(value)); }
  void SetFieldDouble(const Value& name, double value) override { Store(name, Num(value)); }
  void SetFieldBool(const Value& name, bool value) override { Store(name, Bool(value)); }
  // `child` must be an MEncoder.
  void SetFieldClass(const Value& name, Encoder& child) override;

 private:
  friend class MSerializer;
  void Store(const Value& name, Value value);

  std::weak_ptr<MSerializer> serializer_;
  TablePtr table_ = Table::Make();
};

// Describes the script class of MEncoder in the runtime's class table (when its library installs).
void DescribeMEncoderClass(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
