/*
 * Registers the type record of IContent, without a base, on first use.
 */
#include "platform/engine/content.h"

namespace glimmora::engine {

const core::NativeTypeRecord& IContent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType("IContent", nullptr);
  return record;
}

}  // namespace glimmora::engine
