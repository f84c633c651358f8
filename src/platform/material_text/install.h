#pragma once
// The material text format in a runtime: nothing of its own (it reads through the core library).
#include "platform/corelib/install.h"
#include "runtime/library.h"

namespace glimmora::material_text {

inline constexpr runtime::Library kLibrary{"material_text", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::material_text
