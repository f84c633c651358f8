#include "platform/tamrixcore/content.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& IContent::Type() {
  static const core::NativeTypePtr record = MakeEngineType("IContent", nullptr);
  return *record;
}

}  // namespace glimmora::tamrixcore
