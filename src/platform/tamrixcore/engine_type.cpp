#include "platform/tamrixcore/engine_type.h"

namespace glimmora::tamrixcore {

core::NativeTypePtr MakeEngineType(const char* name, const core::NativeTypeRecord* base,
                                   core::NativeTypeRecord::Factory factory) {
  return core::MakeNativeType(name, base, std::move(factory));
}

}  // namespace glimmora::tamrixcore
