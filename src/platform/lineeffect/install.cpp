/*
 * Registers lineeffect as a library that depends on tamrixcore.
 */
#include "platform/lineeffect/install.h"

#include "platform/tamrixcore/install.h"

namespace glimmora::lineeffect {

constexpr runtime::Library kLibrary{"lineeffect", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::lineeffect
