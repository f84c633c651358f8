#pragma once
// How an engine class gets its type record: GLIMMORA_ENGINE_TYPE() in the class declares Type(),
// the record registered in the native type registry on first use, and binds objects of the class to
// it. The .cpp defines Type() with RegisterEngineType.
#include <memory>

#include "core/value/native_registry.h"

namespace glimmora::tamrixcore {

// Registers (or finds, when the name is taken) the record of an engine class.
const core::NativeTypeRecord& RegisterEngineType(const char* name, const core::NativeTypeRecord* base,
                                                 core::NativeTypeRecord::Factory factory = {});

}  // namespace glimmora::tamrixcore

#define GLIMMORA_ENGINE_TYPE()                                           \
 public:                                                                 \
  static const ::glimmora::core::NativeTypeRecord& Type();               \
                                                                         \
 protected:                                                              \
  const ::glimmora::core::NativeTypeRecord* BoundType() const override { \
    return &Type();                                                      \
  }                                                                      \
                                                                         \
 public:
