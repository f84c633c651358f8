/*
 * Builds the shared type record of IContent on first use and keeps it.
 */
#include "platform/tamrixcore/content.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& IContent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("IContent", nullptr);
  return *record;
}

}  // namespace glimmora::tamrixcore
