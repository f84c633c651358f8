#pragma once
// How an engine class gets its type record: GLIMMORA_ENGINE_TYPE() in the class declares Type(),
// the record registered in the native type registry on first use, and binds objects of the class to
// it. The .cpp defines Type() with RegisterEngineType.
#include <memory>

#include "platform/corelib/native_registry.h"

namespace glimmora::engine {

// Registers (or finds, when the name is taken) the record of an engine class.
const corelib::NativeTypeRecord& RegisterEngineType(const char* name, const corelib::NativeTypeRecord* base,
                                                    corelib::NativeTypeRecord::Factory factory = {});

}  // namespace glimmora::engine

#define GLIMMORA_ENGINE_TYPE()                                              \
 public:                                                                    \
  static const ::glimmora::corelib::NativeTypeRecord& Type();               \
                                                                            \
 protected:                                                                 \
  const ::glimmora::corelib::NativeTypeRecord* BoundType() const override { \
    return &Type();                                                         \
  }                                                                         \
                                                                            \
 public:
