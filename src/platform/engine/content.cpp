#include "platform/engine/content.h"

namespace glimmora::engine {

const corelib::NativeTypeRecord& IContent::Type() {
  static const corelib::NativeTypeRecord& record = RegisterEngineType("IContent", nullptr);
  return record;
}

}  // namespace glimmora::engine
