#pragma once
// The sparkle detector in a runtime: nothing of its own.
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::blingeffect {

inline constexpr runtime::Library kLibrary{"blingeffect", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::blingeffect
