#pragma once
// MSerializer: the memory form of a scene bundle. Its encoders write attribute maps (core tables)
// directly; GetBuffer gives, once, a list whose only entry is the root encoder's table.
#include <memory>
#include <vector>

#include "core/bundle/encoder.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::bundle {

class MEncoder;
using MEncoderPtr = std::shared_ptr<MEncoder>;

class MSerializer : public Object, public Serializer {
 public:
  static const ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<MSerializer> Make(const value::ClassTable& classes);

  EncoderPtr GetEncoder() override;
  MEncoderPtr NewEncoder();
  Value GetVersion() const override { return {}; }
  // A list holding the root encoder's table on the first call (empty when no encoder was handed
  // out); an empty list afterwards.
  Value GetBuffer() override;

  std::size_t EncoderCount() const { return encoders_.size(); }
  bool Produced() const { return produced_; }

 private:
  std::vector<MEncoderPtr> encoders_;
  bool produced_ = false;
};

// Describes the script class of MSerializer in the runtime's class table (when its library installs).
void DescribeMSerializerClass(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
