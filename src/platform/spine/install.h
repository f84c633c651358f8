#pragma once
// The Spine runtime's stand-in in a runtime: nothing of its own (its files read through the core library).
#include "platform/corelib/install.h"
#include "runtime/library.h"

namespace glimmora::spine {

inline constexpr runtime::Library kLibrary{"spine", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::spine
