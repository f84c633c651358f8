#include "platform/tamrixcore/content.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& IContent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType("IContent", nullptr);
  return record;
}

}  // namespace glimmora::tamrixcore
