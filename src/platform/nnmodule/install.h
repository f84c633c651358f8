#pragma once
// The neural-network module in a runtime: nothing of its own to install (a Net is made by its user
// over the runtime's file service); it builds on the core library.
#include "platform/corelib/install.h"
#include "runtime/library.h"

namespace glimmora::nnmodule {

inline constexpr runtime::Library kLibrary{"nnmodule", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::nnmodule
