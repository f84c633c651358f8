#pragma once
// The GPU device in a runtime: nothing of its own (a host makes its device and hands it to the engine).
#include "platform/corelib/install.h"
#include "platform/material_text/install.h"
#include "runtime/library.h"

namespace glimmora::gpu {

inline constexpr runtime::Library kLibrary{"gpu", {&corelib::kLibrary, &material_text::kLibrary}, nullptr};

}  // namespace glimmora::gpu
