#pragma once
// The line simulation in a runtime: nothing of its own.
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::lineeffect {

inline constexpr runtime::Library kLibrary{"lineeffect", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::lineeffect
