/*
 * Builds a shared type record and hands it to the native registry, returning the reference that
 * the registry answers with.
 */
#include "platform/engine/engine_type.h"

namespace glimmora::engine {

const corelib::NativeTypeRecord& RegisterEngineType(const char* name, const corelib::NativeTypeRecord* base,
                                                    corelib::NativeTypeRecord::Factory factory) {
  return corelib::NativeRegistry::Instance().Register(
      std::make_shared<corelib::NativeTypeRecord>(name, base, std::move(factory)));
}

}  // namespace glimmora::engine
