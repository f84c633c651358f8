#pragma once
// The lipstick scenes' image work in a runtime: nothing of its own.
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::imageutility {

inline constexpr runtime::Library kLibrary{"imageutility", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::imageutility
