#include "platform/tamrixcore/engine_type.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& RegisterEngineType(const char* name, const core::NativeTypeRecord* base,
                                                 core::NativeTypeRecord::Factory factory) {
  return core::NativeRegistry::Instance().Register(
      std::make_shared<core::NativeTypeRecord>(name, base, std::move(factory)));
}

}  // namespace glimmora::tamrixcore
