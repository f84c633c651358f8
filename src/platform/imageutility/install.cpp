/*
 * Registers imageutility as a library that depends on tamrixcore.
 */
#include "platform/imageutility/install.h"

#include "platform/tamrixcore/install.h"

namespace glimmora::imageutility {

constexpr runtime::Library kLibrary{"imageutility", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::imageutility
