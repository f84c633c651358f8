#pragma once
// Fonts of the engine's text sets in a runtime: nothing of their own (fonts load through the core library).
#include "platform/corelib/install.h"
#include "runtime/library.h"

namespace glimmora::text {

inline constexpr runtime::Library kLibrary{"text", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::text
