#pragma once
// How an engine class gets its type record: GLIMMORA_ENGINE_TYPE() in the class declares Type(), the
// class's immutable descriptor (made once per process, like std::type_info), and binds objects of the
// class to it. The .cpp defines Type() with MakeEngineType. Installing the type into a runtime (its
// class table: members, operations, creation by name) is InstallEngineTypes' work (engine.h).
#include <memory>

#include "value/native_type_record.h"

namespace glimmora::tamrixcore {

// A new descriptor of an engine class.
value::NativeTypePtr MakeEngineType(const char* name, const value::NativeTypeRecord* base,
                                    value::NativeTypeRecord::Factory factory = {});
value::NativeTypePtr MakeEngineType(const char* name, const value::NativeTypeRecord* base,
                                    value::NativeTypeRecord::PlainFactory factory);

}  // namespace glimmora::tamrixcore

#define GLIMMORA_ENGINE_TYPE()                                            \
 public:                                                                  \
  static const ::glimmora::value::NativeTypeRecord& Type();               \
                                                                          \
 protected:                                                               \
  const ::glimmora::value::NativeTypeRecord* BoundType() const override { \
    return &Type();                                                       \
  }                                                                       \
                                                                          \
 public:
